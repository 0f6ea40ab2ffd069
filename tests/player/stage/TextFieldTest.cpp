// Text fields: what they show for their variables, and editing input fields.

#include "StagePlay.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;
using stage::EditKey;

// The single stopped frame holds each field the tests use: `col`, the one clicks focus, sits at
// (100, 100), so pointer presses at (110, 105) land in it. Moving it means changing those
// positions too.
MovieBuilder field_movie() {
    MovieBuilder b;
    b.definitions = {field(1, "score", false),
                     field(2, "col", true),
                     field(3, "", false, "miss"),
                     field(4, "_root.score", false),
                     field(5, "own", false),
                     sprite(10, {{place(1, 4, 0, 0, "f"), place(2, 5, 0, 30, "g")}})};
    b.frames = {{place(1, 1, 0, 0), place(2, 2, 100, 100, "input"), place(3, 3, 0, 200),
                 place(4, 10, 300, 0, "c"), script("stop();")}};
    return b;
}

// Works just for items placed with a name, and the path must exist, since the result is
// dereferenced unchecked.
std::string shown(stage::Stage& s, const char* path) {
    return s.field_text(*s.find(path));
}

// Searches the drawn items by character id, which also reaches fields placed without a name, such
// as 1 and 3. The last match wins, and an id that is not drawn gives the same empty string as an
// empty field.
std::string field_of(stage::Stage& s, uint16_t character) {
    std::string out;
    stage::walk_display(s, [&](const stage::DrawItem& item) {
        if (item.kind == movie::DrawKind::EditText && item.character->id == character)
            out = item.text;
    });
    return out;
}

TEST(PlayerTextField, ShowsTheBoundVariableAsText) {
    auto s = start(field_movie());
    // The cases share one stage and run in order, so `undefined` must clear the text left by the
    // case before it. 100 / 3 shows 15 significant digits, and 2 * 2.5 shows no decimal point.
    const struct {
        const char* script;
        const char* text;
    } cases[] = {{"score = 3;", "3"},
                 {"score = 100 / 3;", "33.3333333333333"},
                 {"score = 2 * 2.5;", "5"},
                 {"score = \"wrong number\";", "wrong number"},
                 {"score = undefined;", ""}};
    EXPECT_EQ(field_of(*s, 1), ""); // unset shows empty
    for (const auto& c : cases) {
        s->run_script(actions(c.script), s->root());
        EXPECT_EQ(field_of(*s, 1), c.text) << c.script;
    }
    EXPECT_EQ(field_of(*s, 3), "miss"); // a field without a variable shows its own text
}

TEST(PlayerTextField, VariableNamesResolveFromTheFieldsTimeline) {
    auto s = start(field_movie());
    // `own` differs between root and clip, so a lookup from the wrong timeline would show
    // "root's".
    s->run_script(actions("score = 7; c.own = \"mine\"; own = \"root's\";"), s->root());
    EXPECT_EQ(shown(*s, "_root.c.f"), "7");    // "_root.score" from inside the clip
    EXPECT_EQ(shown(*s, "_root.c.g"), "mine"); // "own" is the clip's own variable
}

TEST(PlayerTextField, AClickFocusesTheInputFieldAndEachEditStoresTheWholeText) {
    auto s = start(field_movie());
    s->type_text("5");
    EXPECT_EQ(text(*s, "_root.col"), ""); // nothing focused yet
    s->pointer_move({110, 105});
    s->pointer_press();
    s->pointer_release();
    ASSERT_NE(s->focused_field(), nullptr);
    s->type_text("12");
    EXPECT_EQ(s->read("_root.col"), avm::Value("12"));
    // Left puts the caret between 1 and 2, so x gives 1x2 with the caret after the x. Backspace
    // then takes the x and Delete the 2, leaving 1.
    s->press_key(EditKey::Left);
    s->type_text("x");
    EXPECT_EQ(s->read("_root.col"), avm::Value("1x2"));
    s->press_key(EditKey::Backspace);
    s->press_key(EditKey::Delete);
    EXPECT_EQ(s->read("_root.col"), avm::Value("1"));
    s->press_key(EditKey::Home);
    s->type_text("9");
    s->press_key(EditKey::End);
    s->type_text("0");
    EXPECT_EQ(s->read("_root.col"), avm::Value("910"));
    // A script writes the variable; the field shows it and edits go on from it.
    s->run_script(actions("col = \"wrong number\";"), s->root());
    EXPECT_EQ(field_of(*s, 2), "wrong number");
    s->press_key(EditKey::SelectAll);
    s->type_text("7");
    EXPECT_EQ(s->read("_root.col"), avm::Value("7"));
    // A click elsewhere takes the focus away.
    s->pointer_move({500, 390});
    s->pointer_press();
    s->pointer_release();
    EXPECT_EQ(s->focused_field(), nullptr);
    s->type_text("8");
    EXPECT_EQ(s->read("_root.col"), avm::Value("7"));
}

TEST(PlayerTextField, ClipboardCutCopyPasteAndUtf8) {
    auto s = start(field_movie());
    s->pointer_move({110, 105});
    s->pointer_press();
    s->pointer_release();
    s->type_text("привет");
    // The caret now stands before the last letter, so Backspace takes the two-byte letter ahead of
    // it.
    s->press_key(EditKey::Left);
    s->press_key(EditKey::Backspace); // one code point, not one byte
    EXPECT_EQ(s->read("_root.col"), avm::Value("привт"));
    s->press_key(EditKey::SelectAll);
    s->press_key(EditKey::Copy);
    EXPECT_EQ(s->clipboard(), "привт");
    // Copy left the selection in place, so Cut still empties the whole field.
    s->press_key(EditKey::Cut);
    EXPECT_EQ(s->read("_root.col"), avm::Value(""));
    s->press_key(EditKey::Paste);
    s->press_key(EditKey::Paste);
    EXPECT_EQ(s->read("_root.col"), avm::Value("привтпривт"));
    // The newline and the control byte 0x01 are dropped; 0xFF, which is never valid in UTF-8,
    // becomes U+FFFD, written EF BF BD.
    s->type_text("a\nb\x01\xFF");
    EXPECT_EQ(s->read("_root.col"), avm::Value("привтпривтab\xEF\xBF\xBD"));
}

TEST(PlayerTextField, PastingAMegabyteStaysLinear) {
    auto s = start(field_movie());
    s->pointer_move({110, 105});
    s->pointer_press();
    s->pointer_release();
    const std::string megabyte(1 << 20, '7');
    s->type_text(megabyte);
    s->press_key(EditKey::SelectAll);
    s->press_key(EditKey::Copy);
    // End drops the selection; pasting over it would leave one megabyte instead of two.
    s->press_key(EditKey::End);
    s->press_key(EditKey::Paste);
    EXPECT_EQ(text(*s, "_root.col").size(), 2u << 20);
    for (int i = 0; i < 100; ++i)
        s->press_key(EditKey::Backspace);
    EXPECT_EQ(text(*s, "_root.col").size(), (2u << 20) - 100);
}

} // namespace
