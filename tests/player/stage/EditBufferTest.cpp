/*
 * Drives a single-line text buffer through caret moves, erasures and selections, then checks the
 * cleaning function by itself. One buffer carries through the first test, so each step depends on
 * the text and caret left before it. Positions are byte offsets, yet a step crosses a whole code
 * point.
 */
#include "player/stage/EditBuffer.h"

#include <gtest/gtest.h>

namespace {

using stage::EditBuffer;

TEST(PlayerEditBuffer, CaretMovesByCodePointsAndSelectionIsReplaced) {
    EditBuffer b;
    b.insert("añ€😀"); // 1, 2, 3 and 4 bytes
    EXPECT_EQ(b.caret(), 10u);
    b.move_left();
    EXPECT_EQ(b.caret(), 6u);
    b.move_left();
    EXPECT_EQ(b.caret(), 3u);
    // From caret 3 this takes the two bytes of ñ, leaving the caret at 1, just before the € that
    // the forward erase removes.
    b.erase_backward();
    EXPECT_EQ(b.text(), "a€😀");
    b.erase_forward();
    EXPECT_EQ(b.text(), "a😀");
    b.move_end();
    b.move_right(); // at the end: stays
    EXPECT_EQ(b.caret(), b.text().size());
    b.select_all();
    EXPECT_EQ(b.selected_text(), "a😀");
    b.move_left(); // collapses to the start
    EXPECT_EQ(b.caret(), 0u);
    EXPECT_FALSE(b.has_selection());
    b.erase_backward(); // at the start: nothing
    EXPECT_EQ(b.text(), "a😀");
    b.select_all();
    b.insert("z");
    EXPECT_EQ(b.text(), "z");
}

TEST(PlayerEditBuffer, CleaningKeepsValidUtf8AndDropsControlCharacters) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"abc", "abc"},
                 {"a\tb\r\nc\x7F", "abc"},
                 {"\xC3\xA9", "\xC3\xA9"},
                 {"\xC3", "\xEF\xBF\xBD"},                                 // cut short
                 {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong
                 {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
                 {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}};
    // Each byte of a malformed sequence becomes its own U+FFFD, so the three-byte surrogate gives
    // three. The last case lies past U+10FFFF.
    for (const auto& c : cases)
        EXPECT_EQ(stage::clean_single_line(c.in), c.out) << c.in;
}

} // namespace
