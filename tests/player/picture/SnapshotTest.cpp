// Pictures written as PNG files for the headless runner.

#include "FixtureMovie.h"

#include "player/movie/LoadedMovie.h"
#include "player/picture/Snapshot.h"
#include "testing/PngReader.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace picturetest {
namespace {

TEST(Snapshot, WritesTheStageFittedIntoTheAskedSize) {
    fixture::MovieBuilder builder;
    builder.definitions = {fixture::rectangle(1, 0, 0, 550, 400)};
    builder.frames = {{fixture::place(1, 1)}};
    auto movie = movie::load_movie(builder.build());
    ASSERT_FALSE(movie.is_error());
    stage::Stage stage(movie.release_value(), 1);
    std::string const path =
        (std::filesystem::path(DAVIZO_BUILD_DIR) / "tests" / "picture-snapshot.png").string();
    ASSERT_FALSE(picture::write_picture(stage, path, 1100, 400).is_error());
    auto picture = support::read_png(path);
    // Removed before the result is checked, so a picture that can't be read doesn't stay behind.
    std::filesystem::remove(path);
    ASSERT_FALSE(picture.is_error());
    // Both sizes are asserted, since the pixels read below reach column 830 and row 200.
    ASSERT_EQ(picture.value().width(), 1100);
    ASSERT_EQ(picture.value().height(), 400);
    // Fitted by height: the black stage in the middle 550 columns.
    EXPECT_EQ(picture.value().at(270, 200), (raster::Pixel{0xF2, 0xFF, 0xFF, 0xFF}));
    // At scale 1 the margins are (1100 - 550) / 2 = 275 wide, so black covers columns 275 to 824.
    // The samples sit about five pixels to either side of each edge.
    EXPECT_EQ(picture.value().at(280, 200), (raster::Pixel{0, 0, 0, 0xFF}));
    EXPECT_EQ(picture.value().at(820, 200), (raster::Pixel{0, 0, 0, 0xFF}));
    EXPECT_EQ(picture.value().at(830, 200), (raster::Pixel{0xF2, 0xFF, 0xFF, 0xFF}));

    // One side of each pair is a plain 10, so the refusal comes from the other: zero, negative or
    // too large.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{10, 20000}})
        EXPECT_TRUE(picture::write_picture(stage, path, w, h).is_error()) << w << "x" << h;
}

} // namespace
} // namespace picturetest
