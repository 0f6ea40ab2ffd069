// Editing an input field as a native single-line field edits: the caret
// from a click, selecting by drag, Shift, double and triple clicks, words,
// scrolling, the caret's blink, and the clipboard.
//
// The fields are measured by a fake in which every character has the same
// width (10 px, or 5 where a longer text must fit), so boundaries are easy
// to name: the input field stands at (100, 100), its line starts at the
// field's x = 0 and shows up to x = 98.

#include "StagePlay.h"

#include "base/Utf8.h"
#include "player/stage/EditKeys.h"
#include "player/stage/TextMeasure.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace fixture;
using stage::EditKey;
using stage::Extend;

constexpr double kCharWidth = 10;
constexpr double kFieldX = 100;
constexpr double kFieldY = 100;

class FixedWidthCharacters final : public stage::TextMeasure {
  public:
    double width = kCharWidth;

    stage::LineLayout measure(const stage::Instance&, std::string_view text) override {
        stage::LineLayout line;
        const std::size_t count = base::count_characters(text);
        for (std::size_t i = 0; i <= count; ++i)
            line.x.push_back(width * static_cast<double>(i));
        line.left = 0;
        line.right = 98;
        return line;
    }
};

MovieBuilder field_movie(std::optional<uint16_t> max_length = std::nullopt) {
    MovieBuilder b;
    swf::DefineEditText input = field(2, "col", true);
    if (max_length) {
        input.flags |= swf::DefineEditText::kHasMaxLength;
        input.max_length = max_length;
    }
    b.definitions = {input, field(3, "other", true)};
    b.frames = {{place(2, 2, kFieldX, kFieldY, "input"), place(3, 3, kFieldX, 200, "second"),
                 script("stop();")}};
    return b;
}

class FieldEditing : public ::testing::Test {
  protected:
    void SetUp() override { use(field_movie()); }
    void use(const MovieBuilder& movie) {
        s = start(movie);
        s->set_text_measure(&measure);
        s->set_clipboard(&clipboard);
    }
    // The stage point at character boundary x (field pixels) of the first field.
    static movie::Point at(double x) { return {kFieldX + x, kFieldY + 8}; }
    void click(double x, int clicks = 1, Extend extend = Extend::No) {
        s->pointer_move(at(x));
        s->pointer_press(clicks, extend);
        s->pointer_release();
    }
    void type(std::string_view text) { s->type_text(text); }
    std::string col() { return text(*s, "_root.col"); }
    const stage::Instance& input() { return *s->find("_root.input"); }
    std::string selected() { return input().field.selected_text(); }
    std::size_t caret() { return input().field.caret(); }
    double scroll() { return input().field_scroll; }

    FixedWidthCharacters measure;
    ui::MemoryClipboard clipboard;
    std::unique_ptr<stage::Stage> s;
};

TEST_F(FieldEditing, AClickPutsTheCaretAtTheNearestCharacterBoundary) {
    click(0);
    type("añ€def"); // 1, 2 and 3 bytes, so boundaries are not byte counts
    const struct {
        double x;
        std::size_t caret; // bytes
    } cases[] = {{0, 0},  {4, 0},  {6, 1},  {14, 1}, {16, 3},   {25.1, 6},
                 {31, 6}, {59, 9}, {61, 9}, {80, 9}, {-1.5, 0}, {99, 9}};
    for (const auto& c : cases) {
        click(c.x);
        EXPECT_EQ(caret(), c.caret) << "x " << c.x;
        EXPECT_FALSE(input().field.has_selection());
    }
    // Typing goes in where the click put the caret.
    click(29);
    type("X");
    EXPECT_EQ(col(), "añ€Xdef");
}

TEST_F(FieldEditing, ADragSelectsFromThePressAndScrollsBeyondTheBox) {
    click(0);
    type("abcdefghijklmnopqrstuvwxyz0123"); // 300 px, twice what the box shows
    s->press_key(EditKey::Home);
    ASSERT_EQ(scroll(), 0);
    s->pointer_move(at(21));
    s->pointer_press();
    s->pointer_move(at(52));
    EXPECT_EQ(selected(), "cde");
    // Beyond the right edge the caret follows the pointer's place on the
    // line and the line scrolls to show it; held there, it goes on
    // scrolling a step each frame, up to the end of the line.
    s->pointer_move(at(150));
    EXPECT_EQ(selected(), "cdefghijklmno");
    EXPECT_EQ(scroll(), 150 - 98);
    s->frame_tick();
    EXPECT_EQ(selected(), "cdefghijklmnopqrst");
    for (int i = 0; i < 10; ++i)
        s->frame_tick();
    EXPECT_EQ(selected(), "cdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(scroll(), 300 - 98);
    // Back beyond the left edge: it scrolls back, the selection now
    // running from the press to before it.
    s->pointer_move(at(-30));
    for (int i = 0; i < 20; ++i)
        s->frame_tick();
    EXPECT_EQ(selected(), "ab");
    EXPECT_EQ(caret(), 0u);
    EXPECT_EQ(scroll(), 0);
    // Once released, the pointer selects nothing more.
    s->pointer_release();
    s->pointer_move(at(80));
    s->frame_tick();
    EXPECT_EQ(selected(), "ab");
}

TEST_F(FieldEditing, ShiftWithAClickOrTheArrowHomeAndEndKeysExtends) {
    measure.width = 5;
    click(0);
    type("0123456789");
    const struct {
        const char* what;
        double click_from;                 // a plain click first
        std::vector<EditKey> keys;         // then these keys
        std::optional<double> shift_click; // then a Shift+click
        const char* selected;
    } cases[] = {
        {"Shift+click after", 10, {}, 25, "234"},
        {"Shift+click before", 25, {}, 10, "234"},
        {"Shift+Right twice", 15, {EditKey::SelectRight, EditKey::SelectRight}, {}, "34"},
        {"Shift+Left", 15, {EditKey::SelectLeft}, {}, "2"},
        {"Shift+Home", 15, {EditKey::SelectHome}, {}, "012"},
        {"Shift+End", 35, {EditKey::SelectEnd}, {}, "789"},
        {"Shift+Right then Shift+click", 15, {EditKey::SelectRight}, 30, "345"},
        {"Shift+End then Shift+Left", 35, {EditKey::SelectEnd, EditKey::SelectLeft}, {}, "78"},
        {"an arrow alone collapses", 15, {EditKey::SelectEnd, EditKey::Left}, {}, ""},
    };
    for (const auto& c : cases) {
        click(c.click_from);
        for (EditKey key : c.keys)
            s->press_key(key);
        if (c.shift_click)
            click(*c.shift_click, 1, Extend::Yes);
        EXPECT_EQ(selected(), c.selected) << c.what;
    }
}

TEST_F(FieldEditing, DoubleClickSelectsAWordAndTripleClickTheLine) {
    measure.width = 5;
    click(0);
    type("one two, three");
    const struct {
        double x;
        int clicks;
        const char* selected;
    } cases[] = {{6, 2, "one"},  {24, 2, "two"},   {35.5, 2, ","},          {46.5, 2, "three"},
                 {15.5, 2, " "}, {90, 2, "three"}, {6, 3, "one two, three"}};
    for (const auto& c : cases) {
        click(c.x);
        click(c.x, c.clicks);
        EXPECT_EQ(selected(), c.selected) << "x " << c.x << ", " << c.clicks << " clicks";
    }
    // Typing replaces the word.
    click(24);
    click(24, 2);
    type("2");
    EXPECT_EQ(col(), "one 2, three");
}

TEST_F(FieldEditing, CtrlMovesAndErasesByWords) {
    measure.width = 5;
    const struct {
        const char* text;
        double click; // the caret's place, px
        EditKey key;
        const char* after;
        std::size_t caret;
    } cases[] = {
        {"one two three", 65, EditKey::WordLeft, "one two three", 8},
        {"one two three", 40, EditKey::WordLeft, "one two three", 4},
        {"one two three", 30, EditKey::WordLeft, "one two three", 4},
        {"one two three", 0, EditKey::WordRight, "one two three", 4},
        {"one two three", 25, EditKey::WordRight, "one two three", 8},
        {"one two three", 40, EditKey::WordRight, "one two three", 13},
        {"one two three", 65, EditKey::EraseWordBackward, "one two ", 8},
        {"one two three", 35, EditKey::EraseWordBackward, "one  three", 4},
        {"one two three", 20, EditKey::EraseWordForward, "one three", 4},
        {"one two three", 0, EditKey::EraseWordForward, "two three", 0},
        {"a, b", 20, EditKey::WordLeft, "a, b", 3},
        {"a, b", 15, EditKey::WordLeft, "a, b", 1},
    };
    for (const auto& c : cases) {
        click(0);
        s->press_key(EditKey::SelectAll);
        type(c.text);
        click(c.click);
        s->press_key(c.key);
        EXPECT_EQ(col(), c.after) << c.text << " at " << c.click;
        EXPECT_EQ(caret(), c.caret) << c.text << " at " << c.click;
    }
    // With Shift they select.
    click(20);
    s->press_key(EditKey::SelectWordLeft);
    EXPECT_EQ(selected(), "b");
    s->press_key(EditKey::SelectWordLeft);
    EXPECT_EQ(selected(), ", b");
}

TEST_F(FieldEditing, TheLineScrollsToKeepTheCaretInSightAtBothEnds) {
    click(0);
    const struct {
        const char* what;
        std::function<void(stage::Stage&)> act;
        double scroll;
    } cases[] = {
        {"typing past the right edge", [](stage::Stage& s) { s.type_text("abcdefghijklmnopqrst"); },
         200 - 98},
        {"Home", [](stage::Stage& s) { s.press_key(EditKey::Home); }, 0},
        {"Right within sight", [](stage::Stage& s) { s.press_key(EditKey::Right); }, 0},
        {"End", [](stage::Stage& s) { s.press_key(EditKey::End); }, 200 - 98},
        {"Backspace at the end brings the text back",
         [](stage::Stage& s) {
             for (int i = 0; i < 5; ++i)
                 s.press_key(EditKey::Backspace);
         },
         150 - 98},
        {"Left within sight",
         [](stage::Stage& s) {
             for (int i = 0; i < 3; ++i)
                 s.press_key(EditKey::Left);
         },
         150 - 98},
        {"Left past the left edge",
         [](stage::Stage& s) {
             for (int i = 0; i < 9; ++i)
                 s.press_key(EditKey::Left);
         },
         30},
        {"a paste that ends beyond the right edge",
         [](stage::Stage& s) {
             s.press_key(EditKey::SelectAll);
             s.press_key(EditKey::Copy);
             s.press_key(EditKey::End);
             s.press_key(EditKey::Paste);
         },
         300 - 98},
        {"replacing everything with a short text",
         [](stage::Stage& s) {
             s.press_key(EditKey::SelectAll);
             s.type_text("5");
         },
         0},
    };
    for (const auto& c : cases) {
        c.act(*s);
        EXPECT_EQ(scroll(), c.scroll) << c.what;
        // The caret itself is inside the shown part of the line.
        const double caret_x = kCharWidth * base::count_characters(col().substr(0, caret()));
        EXPECT_GE(caret_x - scroll(), 0) << c.what;
        EXPECT_LE(caret_x - scroll(), 98) << c.what;
    }
    // What the picture is handed.
    s->type_text("abcdefghijklmnopqrstuvwxyz");
    double drawn = -1;
    stage::walk_display(*s, [&](const stage::DrawItem& item) {
        if (item.instance_id == input().id)
            drawn = item.scroll;
    });
    EXPECT_EQ(drawn, 270 - 98);
}

TEST_F(FieldEditing, TheCaretBlinksHalfASecondOnAndOffOnlyWhileFocusedAndActive) {
    EXPECT_FALSE(s->caret_shown()); // nothing focused
    click(0);
    std::string phases;
    for (int tick = 0; tick < 25; ++tick) {
        phases += s->caret_shown() ? '1' : '0';
        s->frame_tick();
    }
    // 20 frames a second: 10 ticks on, 10 off.
    EXPECT_EQ(phases, "1111111111000000000011111");
    // Off now; a key brings it back on at once and the count starts again.
    for (int i = 0; i < 5; ++i)
        s->frame_tick();
    ASSERT_FALSE(s->caret_shown());
    s->type_text("1");
    EXPECT_TRUE(s->caret_shown());
    for (int i = 0; i < 9; ++i)
        s->frame_tick();
    EXPECT_TRUE(s->caret_shown());
    s->press_key(EditKey::Left);
    for (int i = 0; i < 9; ++i)
        s->frame_tick();
    EXPECT_TRUE(s->caret_shown()) << "solid while keys are pressed";
    // Not while the window is inactive; back on when it is active again.
    s->set_window_active(false);
    EXPECT_FALSE(s->caret_shown());
    s->set_window_active(true);
    EXPECT_TRUE(s->caret_shown());
    // Not once the focus is gone.
    s->pointer_move({500, 390});
    s->pointer_press();
    s->pointer_release();
    EXPECT_FALSE(s->caret_shown());
}

TEST_F(FieldEditing, APasteTakesTheFirstLineWithinTheRulesOfTyping) {
    const struct {
        const char* clipboard;
        const char* pasted;
    } cases[] = {{"37", "37"}, {"37\n", "37"},           {"12\r\n34", "12"}, {"a\tb", "ab"},
                 {"\n5", ""},  {"\xFF", "\xEF\xBF\xBD"}, {"", ""},           {"один\nдва", "один"}};
    click(0);
    for (const auto& c : cases) {
        s->press_key(EditKey::SelectAll);
        s->press_key(EditKey::Delete);
        clipboard.set_text(ui::Selection::Clipboard, c.clipboard);
        s->press_key(EditKey::Paste);
        EXPECT_EQ(col(), c.pasted) << c.clipboard;
    }
    // The maximum length holds for typing and pasting alike.
    use(field_movie(3));
    click(0);
    type("1");
    clipboard.set_text(ui::Selection::Clipboard, "2345");
    s->press_key(EditKey::Paste);
    EXPECT_EQ(col(), "123");
    type("4");
    EXPECT_EQ(col(), "123");
    s->press_key(EditKey::SelectLeft);
    s->press_key(EditKey::Paste);
    EXPECT_EQ(col(), "122");
}

TEST_F(FieldEditing, CopyAndCutGoToTheClipboardAndSelectionsToThePrimarySelection) {
    click(0);
    type("count 42");
    click(60, 2); // "42"
    EXPECT_EQ(clipboard.text(ui::Selection::Primary), "42") << "selecting offers it";
    EXPECT_EQ(clipboard.text(ui::Selection::Clipboard), "");
    s->press_key(EditKey::Copy);
    EXPECT_EQ(clipboard.text(ui::Selection::Clipboard), "42");
    EXPECT_EQ(s->clipboard(), "42");
    s->press_key(EditKey::SelectHome);
    EXPECT_EQ(clipboard.text(ui::Selection::Primary), "count ");
    s->press_key(EditKey::Cut);
    EXPECT_EQ(clipboard.text(ui::Selection::Clipboard), "count ");
    EXPECT_EQ(col(), "42");
    // A middle click pastes the primary selection where it falls, in the
    // field under it, which takes the focus.
    clipboard.set_text(ui::Selection::Primary, "7\n8");
    s->pointer_move({kFieldX + 10, 208});
    s->pointer_middle_press();
    EXPECT_EQ(text(*s, "_root.other"), "7");
    EXPECT_EQ(s->focused_field(), s->find("_root.second"));
    s->pointer_move(at(10));
    s->pointer_middle_press();
    EXPECT_EQ(col(), "472");
    // Elsewhere it does nothing.
    s->pointer_move({500, 390});
    s->pointer_middle_press();
    EXPECT_EQ(col(), "472");
}

TEST(FieldEditKeys, ModifiedKeysMapToTheirEdits) {
    using ui::Key;
    const struct {
        ui::KeyPress key;
        std::optional<EditKey> edit;
    } cases[] = {
        {{Key::Left, 0, ui::kShift}, EditKey::SelectLeft},
        {{Key::Right, 0, ui::kShift}, EditKey::SelectRight},
        {{Key::Home, 0, ui::kShift}, EditKey::SelectHome},
        {{Key::End, 0, ui::kShift}, EditKey::SelectEnd},
        {{Key::Left, 0, ui::kCtrl}, EditKey::WordLeft},
        {{Key::Right, 0, ui::kCtrl}, EditKey::WordRight},
        {{Key::Left, 0, ui::kCtrl | ui::kShift}, EditKey::SelectWordLeft},
        {{Key::Right, 0, ui::kCtrl | ui::kShift}, EditKey::SelectWordRight},
        {{Key::Backspace, 0, ui::kCtrl}, EditKey::EraseWordBackward},
        {{Key::Delete, 0, ui::kCtrl}, EditKey::EraseWordForward},
        {{Key::Delete, 0, ui::kShift}, EditKey::Cut},
        {{Key::Insert, 0, ui::kShift}, EditKey::Paste},
        {{Key::Insert, 0, ui::kCtrl}, EditKey::Copy},
        {{Key::Insert, 0, 0}, std::nullopt},
        {{Key::Backspace, 0, ui::kShift}, EditKey::Backspace},
        {ui::ctrl_key('C'), EditKey::Copy},
        {{Key::Tab, 0, 0}, EditKey::Tab},
        {{Key::Tab, 0, ui::kShift}, EditKey::BackTab},
        {{Key::Space, 0, 0}, EditKey::Space},
        {{Key::F11, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stage::edit_key(c.key), c.edit) << ui::key_name(c.key);
}

} // namespace
