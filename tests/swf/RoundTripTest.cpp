/*
 * Writes movies with swf::write_movie, reads them back and demands an equal movie and equal bytes.
 * `expect_round_trip` does this for the movie it is given; the samples from Samples.h go through
 * it one by one and then together, and the other tests also look at sizes or single bytes of the
 * written form.
 */
#include "Samples.h"

#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

namespace {

void expect_round_trip(const swf::Movie& movie, const std::string& what) {
    auto bytes = swf::write_movie(movie);
    auto back = swf::read_movie(bytes);
    ASSERT_FALSE(back.is_error()) << what << ": " << back.error().describe();
    EXPECT_TRUE(back.value() == movie) << what << ": read back differs";
    // Catches what == on movies would miss: a detail of the encoding that is lost in reading shows
    // up as different bytes.
    EXPECT_EQ(swf::write_movie(back.value()), bytes) << what << ": written again differs";
}

TEST(SwfRoundTrip, EveryRecordKindReadsBackEqualAndWritesTheSameBytes) {
    for (const auto& sample : swf_test::sample_tags())
        expect_round_trip(swf_test::movie_with({sample.tag}), sample.name);
}

TEST(SwfRoundTrip, AllKindsTogetherInOneMovie) {
    std::vector<swf::Tag> tags;
    for (const auto& sample : swf_test::sample_tags())
        tags.push_back(sample.tag);
    expect_round_trip(swf_test::movie_with(tags), "all kinds");
}

TEST(SwfRoundTrip, EmptyMovieIsHeaderAndEnd) {
    swf::Movie movie = swf_test::movie_with({});
    auto bytes = swf::write_movie(movie);
    // "FWS", version, UI32 length, RECT of 15-bit fields (5 + 4 * 15 bits = 9 bytes), rate, count,
    // End.
    ASSERT_EQ(bytes.size(), 8u + 9u + 4u + 2u);
    // The low byte of the length holds all of it, as 23 is below 256.
    EXPECT_EQ(bytes[4], bytes.size());
    expect_round_trip(movie, "empty movie");
}

TEST(SwfRoundTrip, LongTagsTakeTheLongHeader) {
    swf::FrameLabel label{std::string(62, 'x')}; // 63 bytes with its terminator
    auto bytes = swf::write_movie(swf_test::movie_with({label}));
    std::size_t header_at = 8 + 9 + 4;
    EXPECT_EQ(bytes[header_at] & 0x3F, 0x3F);
    // The two header bytes have 63 in their length bits; the real length follows as 32 bits, low
    // byte first.
    EXPECT_EQ(bytes[header_at + 2], 63);
    expect_round_trip(swf_test::movie_with({label}), "long label");

    swf::FrameLabel short_label{std::string(61, 'x')}; // 62 bytes: the short header holds it
    auto short_bytes = swf::write_movie(swf_test::movie_with({short_label}));
    EXPECT_EQ(short_bytes[header_at] & 0x3F, 62);
}

TEST(SwfRoundTrip, RectFieldsShareTheWidestWidth) {
    swf::Movie movie = swf_test::movie_with({});
    movie.frame_size = {0, 1, 0, -1}; // 1 needs 2 bits, -1 needs 1: all take 2
    auto bytes = swf::write_movie(movie);
    // UB5 = 2, then 0b00 0b01 0b00 0b11, padded: 00010 00 01 00 11 + pad
    EXPECT_EQ(bytes[8], 0b00010000);
    // The 13 bits fill byte 8 and five bits of byte 9, which leaves three pad bits.
    EXPECT_EQ(bytes[9], 0b10011000);
    expect_round_trip(movie, "small rect");
}

} // namespace
