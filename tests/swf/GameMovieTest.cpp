// The game's movie as the content builds it: whatever the builder puts into
// the model, the writer must store so that it reads back whole.

#include "content/Movie.h"
#include "swf/Dump.h"
#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

namespace {

TEST(SwfGameMovie, ReadsBackEqualAndWritesTheSameBytes) {
    auto built = content::build_movie();
    ASSERT_FALSE(built.is_error()) << built.error().reason;
    auto bytes = swf::write_movie(built.value());
    auto back = swf::read_movie(bytes);
    ASSERT_FALSE(back.is_error()) << back.error().describe();
    EXPECT_TRUE(back.value() == built.value());
    EXPECT_EQ(swf::write_movie(back.value()), bytes);
}

TEST(SwfGameMovie, ListingShowsTheHeaderAndEveryFrame) {
    auto built = content::build_movie();
    ASSERT_FALSE(built.is_error()) << built.error().reason;
    std::string listing = swf::dump_movie(built.value());
    EXPECT_NE(listing.find("frame size 550 x 400 px"), std::string::npos);
    EXPECT_NE(listing.find("frame rate 20 fps"), std::string::npos);
    EXPECT_NE(listing.find("\nframe 80\n"), std::string::npos);
    EXPECT_EQ(listing.find("\nframe 81\n"), std::string::npos);
}

} // namespace
