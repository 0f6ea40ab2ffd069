#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BaseUtf8, DecodesValidTextAndReplacesDamage) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    for (auto const& c : {
             Case{"ab", U"ab"},
             Case{"\xD0\x9E\xD0\xBA", U"\u041E\u043A"},   // two-byte Cyrillic
             Case{"\xE2\x82\xAC", U"\u20AC"},             // three bytes
             Case{"\xF0\x9F\x8E\xAF", U"\U0001F3AF"},     // four bytes
             Case{"\xD0", U"\uFFFD"},                     // cut off
             Case{"\x80x", U"\uFFFDx"},                   // stray continuation
             Case{"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
             Case{"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
             Case{"\xFF", U"\uFFFD"},
         }) {
        EXPECT_EQ(base::decode_utf8(c.bytes), c.expected);
    }
}

TEST(BaseUtf8, ValidityAgreesWithDecodingAtTheEdgesOfEachLength) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"\x7F", true},
        {"\xC2\x80", true},          // U+0080, the smallest two-byte form
        {"\xC1\xBF", false},         // U+007F in two bytes: overlong
        {"\xE0\xA0\x80", true},      // U+0800
        {"\xE0\x9F\xBF", false},     // U+07FF in three bytes: overlong
        {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
        {"\xED\xBF\xBF", false},     // U+DFFF, a surrogate
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last code point
        {"\xF4\x90\x80\x80", false}, // U+110000
        {"\xF8\x88\x80\x80\x80", false},
        {"a\xE2\x82", false}, // cut off by the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::is_valid_utf8(c.bytes), c.valid) << c.bytes;
        const std::u32string decoded = base::decode_utf8(c.bytes);
        EXPECT_EQ(decoded.find(base::kReplacementCharacter) == std::u32string::npos, c.valid)
            << c.bytes;
    }
}

TEST(BaseUtf8, EncodingRoundTripsEveryLength) {
    for (char32_t code : {U'\0', U'A', U'\u00E9', U'\u07FF', U'\u0800', U'\u20AC', U'\uFFFD',
                          U'\U00010000', U'\U0001F3AF', U'\U0010FFFF'}) {
        std::string bytes;
        base::append_utf8(bytes, code);
        EXPECT_TRUE(base::is_valid_utf8(bytes)) << static_cast<uint32_t>(code);
        EXPECT_EQ(base::decode_utf8(bytes), std::u32string(1, code));
    }
    std::string euro;
    base::append_utf8(euro, U'\u20AC');
    EXPECT_EQ(euro, "\xE2\x82\xAC");
}

TEST(BaseUtf8, SteppingNeverSplitsASequence) {
    // "a", "ñ" (2 bytes), "€" (3), "😀" (4): character starts at 0, 1, 3, 6.
    const std::string text = "a\xC3\xB1\xE2\x82\xAC\xF0\x9F\x98\x80";
    const std::size_t starts[] = {0, 1, 3, 6, 10};
    for (std::size_t i = 0; i + 1 < std::size(starts); ++i) {
        EXPECT_EQ(base::next_character(text, starts[i]), starts[i + 1]);
        EXPECT_EQ(base::previous_character(text, starts[i + 1]), starts[i]);
    }
    EXPECT_EQ(base::next_character(text, 10), 10u); // at the end: stays
    EXPECT_EQ(base::previous_character(text, 0), 0u);
    // From inside a sequence, back to its start.
    EXPECT_EQ(base::character_start(text, 8), 6u);
    EXPECT_EQ(base::character_start(text, 4), 3u);
    EXPECT_EQ(base::character_start(text, 99), 10u);
    EXPECT_EQ(base::count_characters(text), 4u);
    EXPECT_EQ(base::advance_characters(text, 0, 2), 3u);
    EXPECT_EQ(base::advance_characters(text, 1, 99), 10u);
}

TEST(BaseUtf8, DamagedTextStepsByLeadBytes) {
    // A cut-off "€" runs up to the next lead byte; a stray continuation
    // byte belongs to the character before it; continuation bytes at the
    // very start are one character of their own.
    const struct {
        const char* text;
        std::size_t characters;
        std::size_t second; // start of the second character
    } cases[] = {
        {"\xE2\x82x", 2, 2},
        {"a\x80\x80"
         "b",
         2, 3},
        {"\x80\x80"
         "b",
         2, 2},
        {"\xFF\xFE", 2, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::count_characters(c.text), c.characters) << c.text;
        EXPECT_EQ(base::next_character(c.text, 0), c.second) << c.text;
    }
}

} // namespace
