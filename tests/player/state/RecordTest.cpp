/*
 * Checks the byte layout that write_record produces and how read_record takes it apart again. A
 * record is an 8-byte head, the movie, and a property block of three leading numbers and sixteen
 * typed values. The tests first pin the written bytes against fixed offsets, then read records
 * back, and last damage a good record to see that each refusal names a reason and an offset. Most
 * offsets are counted from kBlock, which holds only for movies of kMovieSize bytes.
 */
#include "player/state/PlayerState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A movie that passes the header check: "FWS", version 6, its own length,
// then filler.
Bytes make_movie(std::size_t size) {
    // The size must be at least 8, since the header bytes below are written without a bounds
    // check.
    Bytes movie(size, 0x5A);
    movie[0] = 'F';
    movie[1] = 'W';
    movie[2] = 'S';
    movie[3] = 6;
    for (int i = 0; i < 4; ++i)
        movie[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    return movie;
}

// Reads the bytes low one first. An offset past the end throws from at() and fails the test
// instead of reading stray memory.
uint32_t u32_at(const Bytes& bytes, std::size_t offset) {
    return static_cast<uint32_t>(bytes.at(offset)) |
           static_cast<uint32_t>(bytes.at(offset + 1)) << 8 |
           static_cast<uint32_t>(bytes.at(offset + 2)) << 16 |
           static_cast<uint32_t>(bytes.at(offset + 3)) << 24;
}

uint16_t u16_at(const Bytes& bytes, std::size_t offset) {
    return static_cast<uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

void put_u32(Bytes& bytes, std::size_t offset, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<uint8_t>(v >> (8 * i));
}

constexpr std::size_t kMovieSize = 100;
// The 8 bytes are the magic and the movie length, so the block starts at 108.
constexpr std::size_t kBlock = 8 + kMovieSize; // record offset of the property block

TEST(StateRecord, TheThreeLengthsAgreeWithTheBytesWritten) {
    // 8 is the smallest size make_movie can fill: a header with no body.
    for (std::size_t size : {std::size_t{8}, kMovieSize, std::size_t{23198}}) {
        Bytes record = state::write_record(make_movie(size));
        ASSERT_EQ(record.size(), 8 + size + 278);
        EXPECT_EQ(std::memcmp(record.data(), "dOdU", 4), 0);
        EXPECT_EQ(u32_at(record, 4), size);
        // The movie starts at 8 and its length field is 4 bytes in, hence 12.
        EXPECT_EQ(u32_at(record, 12), size) << "the movie header's own file length";
    }
}

// The offset counts from the start of the property block. Type 8 marks a string, which uses text,
// and type 11 a boolean, which uses flag.
struct StoredValue {
    std::size_t block_offset;
    uint16_t type;
    std::u16string text; // strings
    uint16_t flag = 0;   // booleans
};

TEST(StateRecord, PropertyBlockHoldsEveryValueAtItsOffset) {
    Bytes record = state::write_record(make_movie(kMovieSize));
    ASSERT_EQ(record.size() - kBlock, 278u);
    EXPECT_EQ(u32_at(record, kBlock + 0), 768u);
    EXPECT_EQ(u32_at(record, kBlock + 4), 10583u);
    EXPECT_EQ(u32_at(record, kBlock + 8), 10583u);

    const std::u16string path = u"E:\\Vuzu\\games&programs\\1.swf";
    // Each offset follows from the value before it. A string takes 2 bytes of type, 4 of length
    // and 2 for each character and its final zero: the path has 28 characters, so 6 + 2 * 29 = 64
    // bytes lead from 20 to 84. A boolean takes 4 bytes, as from 168 to 172.
    const StoredValue values[] = {
        {12, 8, u""},           {20, 8, path},          {84, 8, path},       {148, 8, u"Window"},
        {168, 11, u"", 0xFFFF}, {172, 11, u"", 0xFFFF}, {176, 8, u"High"},   {192, 8, u""},
        {200, 11, u"", 0},      {204, 8, u""},          {212, 8, u"always"}, {232, 8, u"ShowAll"},
        {254, 11, u"", 0},      {258, 11, u"", 0xFFFF}, {262, 8, u""},       {270, 8, u""},
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const StoredValue& v = values[i];
        std::size_t const at = kBlock + v.block_offset;
        ASSERT_EQ(u16_at(record, at), v.type) << "value " << i;
        if (v.type == 11) {
            EXPECT_EQ(u16_at(record, at + 2), v.flag) << "value " << i;
            continue;
        }
        uint32_t const length = u32_at(record, at + 2);
        EXPECT_EQ(length, 2 * (v.text.size() + 1)) << "value " << i << " counts its zero character";
        std::u16string stored;
        // Stops one unit early to leave out the final zero, which is checked on its own below.
        for (std::size_t c = 0; c + 1 < length / 2; ++c)
            stored.push_back(static_cast<char16_t>(u16_at(record, at + 6 + 2 * c)));
        EXPECT_EQ(stored, v.text) << "value " << i;
        EXPECT_EQ(u16_at(record, at + 6 + length - 2), 0) << "value " << i << " terminator";
        // The last string must end exactly at the end of the 278-byte block.
        std::size_t const next = i + 1 < std::size(values) ? values[i + 1].block_offset : 278;
        EXPECT_EQ(v.block_offset + 6 + length, next)
            << "value " << i << " ends where the next starts";
    }
}

TEST(StateRecord, ReadsBackMovieAndSettingsIncludingNonAsciiText) {
    Bytes movie = make_movie(kMovieSize);
    state::PlayerSettings settings;
    settings.movie = u"E:\\Вузу\\игры\\1.swf"; // Cyrillic letters are single UTF-16 units
    settings.playing = false;
    settings.menu = true;
    settings.flash_vars = u"a=1&b=2";
    settings.width_himetric = 5000;
    Bytes record = state::write_record(movie, settings);

    auto read = state::read_record(record);
    ASSERT_FALSE(read.is_error()) << read.error().describe();
    EXPECT_EQ(read->movie, movie);
    EXPECT_EQ(read->settings, settings);
    // The path is the value at block offset 20, and its length follows the 2-byte type. Its 18
    // characters and the zero make 38 bytes.
    EXPECT_EQ(u32_at(record, kBlock + 20 + 2), 2 * (settings.movie.size() + 1))
        << "the length counts bytes, not characters";

    // A record written without settings must read back equal to a default-constructed
    // PlayerSettings.
    auto defaults = state::read_record(state::write_record(movie));
    ASSERT_FALSE(defaults.is_error()) << defaults.error().describe();
    EXPECT_EQ(defaults->settings, state::PlayerSettings{});
    EXPECT_EQ(defaults->settings.scale, u"ShowAll");
    EXPECT_TRUE(defaults->settings.playing);
}

struct Damage {
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* reason; // a piece of the expected reason
    std::size_t offset;
};

TEST(StateRecord, DamagedRecordsAreRefusedWithReasonAndOffset) {
    // The first value's type is at kBlock + 12, its length at + 14 and its text at + 18. Each
    // damage has to get past the earlier checks to reach its own: 0x7FFFFFFE is even, so it fails
    // for running past the end and not as an odd length. In "Window", at 148, 6 bytes of type and
    // length and 4 bytes of text lead to the n, whose low byte is cleared.
    const Damage cases[] = {
        {"bad magic", [](Bytes& r) { r[1] = 'X'; }, "dOdU", 0},
        {"empty input", [](Bytes& r) { r.clear(); }, "runs past the end", 0},
        {"movie length past the end", [](Bytes& r) { put_u32(r, 4, 0x7FFFFFFF); }, "movie length",
         4},
        {"compressed movie", [](Bytes& r) { r[8] = 'C'; }, "compressed", 8},
        {"not a movie", [](Bytes& r) { r[9] = 'X'; }, "signature", 8},
        {"wrong version", [](Bytes& r) { r[11] = 7; }, "version 7", 11},
        {"file length disagrees", [](Bytes& r) { put_u32(r, 12, kMovieSize + 1); }, "disagrees",
         12},
        {"unknown type code", [](Bytes& r) { r[kBlock + 12] = 3; }, "unknown value type code 3",
         kBlock + 12},
        {"odd string length", [](Bytes& r) { put_u32(r, kBlock + 14, 3); }, "odd string length",
         kBlock + 14},
        {"string length zero", [](Bytes& r) { put_u32(r, kBlock + 14, 0); }, "terminating zero",
         kBlock + 14},
        {"string length past the end", [](Bytes& r) { put_u32(r, kBlock + 14, 0x7FFFFFFE); },
         "runs past the end", kBlock + 18},
        {"missing terminator", [](Bytes& r) { r[kBlock + 18] = 'A'; }, "terminating zero",
         kBlock + 18},
        {"zero inside a string", [](Bytes& r) { r[kBlock + 148 + 6 + 4] = 0; }, "zero character",
         kBlock + 148 + 6 + 4},
        {"boolean neither true nor false", [](Bytes& r) { r[kBlock + 170] = 1; }, "boolean value",
         kBlock + 170},
        {"string where a boolean belongs",
         [](Bytes& r) {
             // value 4 (a boolean) replaced by an empty string
             const uint8_t empty[] = {8, 0, 2, 0, 0, 0, 0, 0};
             // The 4-byte boolean gives way to an 8-byte string that is well formed, so only its
             // type is wrong for that place. begin() is taken anew for the insert because erase
             // invalidates iterators.
             r.erase(r.begin() + kBlock + 168, r.begin() + kBlock + 172);
             r.insert(r.begin() + kBlock + 168, std::begin(empty), std::end(empty));
         },
         "value 4 is a string, expected a boolean", kBlock + 168},
        {"last value cut short", [](Bytes& r) { r.pop_back(); }, "runs past the end", kBlock + 276},
        {"only fifteen values", [](Bytes& r) { r.resize(kBlock + 270); }, "after 15 of 16",
         kBlock + 270},
        {"no property block", [](Bytes& r) { r.resize(kBlock); }, "leading value", kBlock},
        {"trailing bytes", [](Bytes& r) { r.push_back(0); }, "1 trailing bytes", kBlock + 278},
        {"seventeenth value",
         [](Bytes& r) {
             // A complete true boolean, so it is refused for being one value too many, unlike the
             // single stray byte in the case before.
             r.insert(r.end(), {11, 0, 0xFF, 0xFF});
         },
         "more than 16 values", kBlock + 278},
    };
    const Bytes good = state::write_record(make_movie(kMovieSize));
    // The undamaged record must read first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_FALSE(state::read_record(good).is_error());
    for (const Damage& d : cases) {
        Bytes record = good;
        d.apply(record);
        auto read = state::read_record(record);
        ASSERT_TRUE(read.is_error()) << d.name;
        EXPECT_NE(read.error().reason.find(d.reason), std::string::npos)
            << d.name << ": " << read.error().reason;
        EXPECT_EQ(read.error().offset, d.offset) << d.name << ": " << read.error().describe();
    }
}

TEST(StateRecord, MovieTooShortForItsHeaderIsRefused) {
    // The fifth movie byte lands at record offset 12, where the 4-byte file length starts but
    // cannot finish, so that is the offset reported.
    Bytes record = state::write_record(Bytes{'F', 'W', 'S', 6, 5});
    auto read = state::read_record(record);
    ASSERT_TRUE(read.is_error());
    EXPECT_EQ(read.error().offset, 12u) << read.error().describe();
}

TEST(StateRecord, EveryTruncationIsRefused) {
    const Bytes good = state::write_record(make_movie(kMovieSize));
    // Runs from the empty input up to one byte short of the full 386; the whole record is left out
    // because it is valid.
    for (std::size_t size = 0; size < good.size(); ++size) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
        auto read = state::read_record(cut);
        ASSERT_TRUE(read.is_error()) << "cut to " << size << " bytes";
        // An offset equal to the size is allowed, as it points just past the last byte left.
        EXPECT_LE(read.error().offset, size);
    }
}

TEST(StateRecord, EveryFlippedByteIsReadOrRefusedWithinTheInput) {
    const Bytes good = state::write_record(make_movie(kMovieSize));
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The masks turn over all bits, the lowest bit and the highest bit, so a byte is tried
        // with both small and large changes.
        for (uint8_t mask : {uint8_t{0xFF}, uint8_t{0x01}, uint8_t{0x80}}) {
            Bytes record = good;
            record[at] ^= mask;
            auto read = state::read_record(record);
            if (read.is_error()) {
                EXPECT_LE(read.error().offset, record.size()) << "byte " << at;
            } else {
                // Only the movie's body and string text may change unnoticed.
                EXPECT_EQ(read->movie.size(), kMovieSize) << "byte " << at;
            }
        }
    }
}

} // namespace
