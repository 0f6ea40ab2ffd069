/*
 * Feeds broken movie bytes to swf::read_movie and checks what comes back. The first two tests use
 * bytes laid out by hand, where the offset of a fault can be counted; the last two take movies
 * made by swf::write_movie and cut or overwrite them. `tag` makes one tag, `movie_bytes` puts a
 * header around a tag list, and + joins the pieces. An error's offset may be at most the length of
 * the input.
 */
#include "Samples.h"

#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends byte by byte: g++ 12 at -O2 misreads a range insert of these
// small vectors as out of bounds (-Warray-bounds).
Bytes operator+(Bytes a, const Bytes& b) {
    for (uint8_t byte : b)
        a.push_back(byte);
    return a;
}

// A movie header with a zero-bit frame RECT (13 bytes) around `tags`, with
// its file length set to the true size unless `length` says otherwise.
Bytes movie_bytes(const Bytes& tags, long length = -1) {
    // The single 0x00 after the length is the RECT: a 5-bit width of 0, so four fields without
    // bits, padded to a byte. 0x00 0x14 is the frame rate 20.0 in 8.8 fixed point and 0x01 0x00
    // one frame, both low byte first.
    Bytes b = Bytes{'F', 'W', 'S', 6, 0, 0, 0, 0, 0x00, 0x00, 0x14, 0x01, 0x00} + tags;
    auto n = static_cast<uint32_t>(length < 0 ? static_cast<long>(b.size()) : length);
    // Low byte first: a movie of 15 bytes gets 0F 00 00 00 at bytes 4 to 7.
    for (int i = 0; i < 4; ++i)
        b[4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
    return b;
}

// A short tag header and body.
Bytes tag(uint16_t code, std::initializer_list<uint8_t> body) {
    // A 16-bit word with the code in the upper ten bits and the body length in the lower six: code
    // 12 with 7 bytes gives 0x0307, stored as 07 03. The body must stay under 63 bytes, since 63
    // announces a long header and a larger size would spill into the code.
    Bytes b{static_cast<uint8_t>(((code << 6) | body.size()) & 0xFF),
            static_cast<uint8_t>((code << 6) >> 8)};
    return b + Bytes(body);
}

// Code 0 with length 0, which closes a movie or a sprite.
const Bytes kEnd{0x00, 0x00};

struct Case {
    const char* what;
    Bytes bytes;
    std::size_t offset; // tags start at byte 13, tag bodies of short tags at 15
};

TEST(SwfMalformed, EveryFaultIsAnErrorAtItsByte) {
    // Offsets are counted from the layout. In "bit field past its record" the body fills bytes 15
    // to 20 with id, RECT, two style counts and the index widths, so the first shape record would
    // start at 21. In "action whose length disagrees" the If at 15 has its length at 16 and its
    // branch at 18, which ends at 20, while the length 3 claims 21. In "fill index past its
    // styles" byte 24 gives fill indexes two bits and byte 25 picks fill 2 of one.
    const Case cases[] = {
        {"truncated header", {'F', 'W', 'S', 6}, 4},
        {"bad signature", {'X', 'W', 'S', 6, 8, 0, 0, 0}, 0},
        {"compressed movie", {'C', 'W', 'S', 6, 8, 0, 0, 0}, 0},
        {"file length mismatch", movie_bytes(kEnd, 99), 4},
        {"frame RECT past the end", {'F', 'W', 'S', 6, 9, 0, 0, 0, 0xF8}, 8},
        {"no End tag", movie_bytes({}), 13},
        {"truncated tag header", movie_bytes({0x40}), 13},
        {"tag length past the end", movie_bytes({0xCA, 0x0A, 'a', 0}), 13},
        {"long tag length past the end", movie_bytes({0xFF, 0x0A, 0xFF, 0xFF, 0xFF, 0x7F, 0}), 13},
        {"End tag with a body", movie_bytes(tag(0, {1})), 13},
        {"trailing bytes after End", movie_bytes(kEnd + Bytes{0xAA}), 15},
        {"bit field past its record", movie_bytes(tag(2, {5, 0, 0, 0, 0, 0}) + kEnd), 21},
        {"bytes left over in a tag", movie_bytes(tag(28, {1, 0, 7}) + kEnd), 17},
        {"string cut by its tag", movie_bytes(tag(43, {'a', 'b'}) + kEnd), 15},
        {"action whose length disagrees", movie_bytes(tag(12, {0x9D, 3, 0, 5, 0, 0, 0}) + kEnd),
         20},
        {"Push length cutting a string",
         movie_bytes(tag(12, {0x96, 3, 0, 0, 'a', 'b', 'c', 0}) + kEnd), 19},
        {"action list without end flag", movie_bytes(tag(12, {0x07}) + kEnd), 16},
        {"huge export count", movie_bytes(tag(56, {0xFF, 0xFF, 1, 0, 0}) + kEnd), 17},
        {"huge glyph count", movie_bytes(tag(48, {1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}) + kEnd), 22},
        {"huge style count", movie_bytes(tag(22, {1, 0, 0, 0xFF, 0xFF, 0xFF, 0}) + kEnd), 21},
        {"huge constant pool", movie_bytes(tag(12, {0x88, 4, 0, 0xFF, 0xFF, 0, 0, 0}) + kEnd), 20},
        {"definition inside a sprite", movie_bytes(tag(39, {1, 0, 1, 0, 0x80, 0, 0, 0}) + kEnd),
         19},
        {"sprite inside a sprite",
         movie_bytes(tag(39, {1, 0, 1, 0, 0xC4, 0x09, 2, 0, 1, 0, 0, 0, 0, 0}) + kEnd), 19},
        {"sprite without End", movie_bytes(tag(39, {1, 0, 1, 0, 0x40, 0}) + kEnd), 21},
        {"fill index past its styles",
         movie_bytes(tag(2, {1, 0, 0, 1, 0, 0xFF, 0, 0, 0, 0x20, 0x12, 0x00}) + kEnd), 25},
        {"gradient fill", movie_bytes(tag(2, {1, 0, 0, 1, 0x10, 0, 0, 0, 0, 0x10, 0x00}) + kEnd),
         19},
        {"new styles in DefineShape",
         movie_bytes(tag(2, {1, 0, 0, 0, 0, 0x00, 0x40, 0, 0, 0, 0}) + kEnd), 21},
        {"clip actions in a placement", movie_bytes(tag(26, {0x80, 1, 0}) + kEnd), 15},
        {"button action offset wrong",
         movie_bytes(tag(34, {2, 0, 0, 5, 0, 0, 0, 0, 8, 0, 0}) + kEnd), 21},
        {"button condition size too small",
         movie_bytes(tag(34, {2, 0, 0, 3, 0, 0, 2, 0, 8, 0, 0}) + kEnd), 21},
        {"glyph offsets out of order", movie_bytes(tag(10, {2, 0, 4, 0, 2, 0, 0x10, 0x00}) + kEnd),
         17},
        {"glyph runs past its offset", movie_bytes(tag(10, {2, 0, 2, 0, 0x10}) + kEnd), 20},
        {"font code table cut",
         movie_bytes(tag(48, {1, 0, 0x04, 0, 0, 1, 0, 4, 0, 6, 0, 0x10, 0x00, 'a'}) + kEnd), 28},
        {"text record of type 0", movie_bytes(tag(11, {2, 0, 0, 0, 0, 0, 0x08}) + kEnd), 21},
        {"text without record end", movie_bytes(tag(11, {2, 0, 0, 0, 0, 0}) + kEnd), 21},
    };
    for (const auto& c : cases) {
        auto result = swf::read_movie(c.bytes);
        ASSERT_TRUE(result.is_error()) << c.what;
        // The exact byte counts: 0xFFFF exports announced at 15 with three bytes behind them must
        // fail at 17, right after the count, and not somewhere among the entries.
        EXPECT_EQ(result.error().offset, c.offset) << c.what << ": " << result.error().reason;
        EXPECT_FALSE(result.error().reason.empty()) << c.what;
    }
}

TEST(SwfMalformed, ReasonsNameTheFault) {
    auto compressed = swf::read_movie(Bytes{'C', 'W', 'S', 6, 8, 0, 0, 0});
    ASSERT_TRUE(compressed.is_error());
    EXPECT_NE(compressed.error().reason.find("compressed"), std::string::npos)
        << compressed.error().reason;

    auto trailing = swf::read_movie(movie_bytes(kEnd + Bytes{0xAA}));
    ASSERT_TRUE(trailing.is_error());
    EXPECT_NE(trailing.error().reason.find("after the End tag"), std::string::npos);

    auto in_tag = swf::read_movie(movie_bytes(tag(12, {0x9D, 3, 0, 5, 0, 0, 0}) + kEnd));
    ASSERT_TRUE(in_tag.is_error());
    // rfind with start 0 can match only at the beginning, so the reason must open with the tag and
    // the action in it.
    EXPECT_EQ(in_tag.error().reason.rfind("DoAction: If", 0), 0u) << in_tag.error().reason;
}

TEST(SwfMalformed, EveryTruncationOfAValidMovieFailsCleanly) {
    // A movie with one tag of every kind would do; a mixed one keeps this quick.
    swf::Movie movie;
    movie.frame_size = {0, 11000, 0, 8000};
    swf::DefineButton2 button;
    button.id = 2;
    button.records = {swf::ButtonRecord{swf::ButtonRecord::kHit, 1, 1, {}, {}}};
    button.actions = {
        {swf::ButtonCondAction::kOverDownToOverUp, {swf::Action::simple(swf::ActionCode::Play)}}};
    swf::DefineSprite sprite{
        3,
        1,
        {swf::Tag{swf::PlaceObject2{false, 1, 2, swf::Matrix{}, {}, {}, "x", {}}},
         swf::Tag{swf::ShowFrame{}}}};
    movie.tags = {swf::Tag{button}, swf::Tag{sprite}, swf::Tag{swf::ShowFrame{}}};
    Bytes bytes = swf::write_movie(movie);
    // n stays below the full size, because the uncut bytes are a valid movie.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        auto result = swf::read_movie(cut);
        ASSERT_TRUE(result.is_error()) << "cut at " << n;
        // An offset equal to n is allowed: it points at the end of the input, where the missing
        // byte would have been.
        EXPECT_LE(result.error().offset, n) << "cut at " << n;
        // With the length field made to match, the tags themselves must fail.
        if (n >= 8) {
            // From 8 bytes on the length field, bytes 4 to 7, is whole and can be overwritten.
            for (int i = 0; i < 4; ++i)
                cut[4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(n >> (8 * i));
            auto relabelled = swf::read_movie(cut);
            ASSERT_TRUE(relabelled.is_error()) << "cut at " << n;
            EXPECT_LE(relabelled.error().offset, n) << "cut at " << n;
        }
    }
}

TEST(SwfMalformed, DamagedBytesGiveAnErrorInsideTheInputOrAWholeMovie) {
    std::vector<swf::Tag> tags;
    for (const auto& sample : swf_test::sample_tags())
        tags.push_back(sample.tag);
    const Bytes good = swf::write_movie(swf_test::movie_with(tags));
    // The seed is fixed and the standard defines the generator's output, so a round number in a
    // failure message leads back to the same bytes.
    std::mt19937 random(20261222);
    for (int round = 0; round < 3000; ++round) {
        Bytes bad = good;
        int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i) {
            // Past the length field, so the damage reaches the tags.
            std::size_t at = 8 + random() % (bad.size() - 8);
            // The new byte may equal the old one, so a round can leave the movie undamaged; it
            // then passes through the else branch below.
            bad[at] = static_cast<uint8_t>(random());
        }
        auto result = swf::read_movie(bad);
        if (result.is_error()) {
            EXPECT_LE(result.error().offset, bad.size()) << "round " << round;
            EXPECT_FALSE(result.error().reason.empty());
        } else {
            // Whatever reads must write and read back to the same movie.
            auto again = swf::read_movie(swf::write_movie(result.value()));
            ASSERT_FALSE(again.is_error()) << "round " << round << ": " << again.error().describe();
            // Movies are compared and not bytes: the damaged input may encode a value in a way the
            // writer would not choose.
            EXPECT_TRUE(again.value() == result.value()) << "round " << round;
        }
    }
}

} // namespace
