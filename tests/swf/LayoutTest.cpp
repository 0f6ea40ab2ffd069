// Hand-assembled records checked bit by bit against the format's published
// layout, so the writer is right and not only consistent with the reader.

#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes of the first tag of a movie with a zero frame RECT (header 13 bytes).
Bytes first_tag_of(const swf::Movie& movie) {
    Bytes all = swf::write_movie(movie);
    EXPECT_GE(all.size(), 15u);
    return Bytes(all.begin() + 13, all.end() - 2); // without the End tag
}

swf::Movie movie_of(swf::Tag tag) {
    swf::Movie m;
    m.frame_rate = 0x1400;
    m.frame_count = 1;
    m.tags = {std::move(tag)};
    return m;
}

Bytes with_header(const Bytes& tag) {
    Bytes b{'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 0x14, 0x01, 0x00};
    for (uint8_t byte : tag) // not a range insert: g++ 12 -O2 warns falsely on it
        b.push_back(byte);
    b.push_back(0);
    b.push_back(0);
    b[4] = static_cast<uint8_t>(b.size());
    return b;
}

void expect_layout(const swf::Tag& tag, const Bytes& expected) {
    EXPECT_EQ(first_tag_of(movie_of(tag)), expected);
    auto read = swf::read_movie(with_header(expected));
    ASSERT_FALSE(read.is_error()) << read.error().describe();
    ASSERT_EQ(read->tags.size(), 1u);
    EXPECT_TRUE(read->tags[0] == tag);
}

TEST(SwfLayout, DefineShapeMatchesThePublishedBits) {
    swf::DefineShape shape;
    shape.id = 1;
    shape.bounds = {0, 20, 0, 20};
    shape.shape.styles.fills = {{swf::FillStyle::kSolid, {0xFF, 0, 0, 255}}};
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{20, 0};
    start.fill_style1 = 1;
    shape.shape.records = {start, swf::StraightEdge{0, 20}, swf::StraightEdge{-20, -20}};

    const Bytes expected{
        0x95,
        0x00, // code 2, length 21
        0x01,
        0x00, // id 1
        0x30,
        0x0A,
        0x00,
        0xA0, // RECT: Nbits 6; 0, 20, 0, 20
        0x01,
        0x00,
        0xFF,
        0x00,
        0x00, // one solid fill, RGB FF0000
        0x00, // no line styles
        0x10, // NumFillBits 1, NumLineBits 0
        // style change: move (20, 0) in 6 bits, fill1 = 1
        // 0 00101 00110 010100 000000 1
        0x14,
        0xCA,
        0x01,
        // vertical line dy 20: 1 1 0100 0 1 010100; general line -20 -20: 1 1 0100 1 101100 101100;
        // end of shape 000000, pad 0
        0xD1,
        0x53,
        0x4D,
        0x96,
        0x00,
    };
    expect_layout(shape, expected);
}

TEST(SwfLayout, PlaceObject2MatchesThePublishedBits) {
    swf::PlaceObject2 place;
    place.depth = 1;
    place.character_id = 3;
    swf::Matrix m;
    m.translate_x = 20;
    m.translate_y = 40;
    place.matrix = m;
    place.name = "a";

    const Bytes expected{
        0x8A, 0x06,       // code 26, length 10
        0x26,             // has name, has matrix, has character
        0x01, 0x00,       // depth 1
        0x03, 0x00,       // character 3
        0x0E, 0x51, 0x40, // MATRIX: no scale, no rotate, NTranslateBits 7: 20, 40
        'a',  0x00,
    };
    expect_layout(place, expected);
}

TEST(SwfLayout, PlaceObject2ScaleRotateAndColorTransform) {
    swf::PlaceObject2 place;
    place.move = true;
    place.depth = 2;
    swf::Matrix m;
    m.has_scale = true;
    m.scale_x = 0x10000; // 1.0 needs 18 bits
    m.scale_y = -0x8000; // -0.5
    m.has_rotate = true;
    m.rotate_skew0 = 1;
    m.rotate_skew1 = -1;
    place.matrix = m;
    swf::ColorTransform cx;
    cx.has_add = true;
    cx.add_r = -1;
    cx.add_g = 1;
    place.color_transform = cx;
    place.ratio = 0x1234;

    const Bytes expected{
        0x8F, 0x06, // code 26, length 15
        0x1D,       // ratio, colour transform, matrix, move
        0x02, 0x00, // depth 2
        // MATRIX: 1 10010 (18-bit scales) 010000000000000000 111000000000000000,
        // 1 00010 (2-bit skews) 01 11, 00000 (no translation), pad
        0xC9, 0x00, 0x00, 0xE0, 0x00, 0x22, 0x70, 0x00,
        // CXFORMWITHALPHA: add 1, mult 0, Nbits 0010; -1 1 0 0 as 11 01 00 00, pad
        0x8B, 0x40, 0x34, 0x12, // ratio
    };
    expect_layout(place, expected);
}

TEST(SwfLayout, TagHeaderLongFormHoldsA32BitLength) {
    const Bytes expected{0xFF, 0x0A, 0x02, 0x00,
                         0x00, 0x00, 'x',  0x00}; // FrameLabel "x", long header
    expect_layout(swf::Tag{swf::FrameLabel{"x"}, true}, expected);
}

TEST(SwfLayout, FontWithoutGlyphsKeepsItsCodeTableOffset) {
    swf::DefineFont2 font{48, 0x05, 1, "Cyr", {}, {}};
    const Bytes written{
        0x0C, 0x0C,             // code 48, length 12
        0x30, 0x00, 0x05, 0x01, // id 48, wide codes and bold, language 1
        0x03, 'C',  'y',  'r',  // name with its UI8 length
        0x00, 0x00,             // no glyphs
        0x02, 0x00,             // code table offset: right after itself
    };
    expect_layout(font, written);

    // Some writers end the record right after the glyph count.
    const Bytes short_form{0x0A, 0x0C, 0x30, 0x00, 0x05, 0x01, 0x03, 'C', 'y', 'r', 0x00, 0x00};
    auto read = swf::read_movie(with_header(short_form));
    ASSERT_FALSE(read.is_error()) << read.error().describe();
    EXPECT_TRUE(read->tags.at(0) == swf::Tag{font});
}

} // namespace
