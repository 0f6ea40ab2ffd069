// UTF-16 to and from UTF-8: what Windows' wide functions hand over and take.

#include "base/Utf16.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, CharactersOfEveryLengthRoundTripWithPairsForThoseBeyondTheBasicPlane) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"", u""},
        {"7 plates", u"7 plates"},
        {"\xD1\x85\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xBE",
         u"\u0445\u0440\u0435\u043D\u043E\u0432\u043E"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"a\xF4\x8F\xBF\xBFz", u"a\xDBFF\xDFFFz"}, // U+10FFFF, the last code point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(base::utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16, WhatIsNotWellFormedBecomesTheReplacementCharacter) {
    // A lone high surrogate, one at the very end, a lone low one, a pair reversed.
    EXPECT_EQ(base::utf16_to_utf8(u"a\xD83D"
                                  u"b"),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(base::utf16_to_utf8(u"a\xD83D"), "a\xEF\xBF\xBD");
    EXPECT_EQ(base::utf16_to_utf8(u"\xDE00"), "\xEF\xBF\xBD");
    EXPECT_EQ(base::utf16_to_utf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // A stray continuation byte and a sequence cut off by the end.
    EXPECT_EQ(base::utf8_to_utf16("x\x80y"), u"x\uFFFDy");
    EXPECT_EQ(base::utf8_to_utf16("x\xE2\x82"), u"x\uFFFD\uFFFD");
}

} // namespace
