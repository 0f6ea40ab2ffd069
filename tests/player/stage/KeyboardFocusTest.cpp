// The keyboard's focus: Tab's way among buttons and input fields, Enter and
// Space on a button, the field's own focus, and the ring that shows it.

#include "StagePlay.h"

#include "player/stage/Bounds.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;
using stage::EditKey;

constexpr uint16_t kShape = 1, kRight = 20, kLeft = 21, kJump = 22, kInner = 23, kHidden = 24,
                   kField = 2, kShown = 3, kHolder = 30;

// Depth order is not reading order: the button to the right is placed
// first, a nested one sits between the field and the one at the bottom.
MovieBuilder focus_movie() {
    MovieBuilder b;
    swf::DefineButton2 left = button(kLeft, kShape, "_root.n_left = _root.n_left + 1;");
    left.actions.push_back(swf::ButtonCondAction{swf::ButtonCondAction::kOverUpToOverDown,
                                                 actions("_root.n_down = _root.n_down + 1;")});
    b.definitions = {rectangle(kShape, 0, 0, 40, 20),
                     button(kRight, kShape, "_root.n_right = _root.n_right + 1;"),
                     left,
                     button(kJump, kShape, "gotoAndStop(2);"),
                     button(kInner, kShape, "_root.n_inner = _root.n_inner + 1;"),
                     button(kHidden, kShape, "_root.n_hidden = 1;"),
                     field(kField, "col", true),
                     field(kShown, "shown", false, "read only"),
                     sprite(kHolder, {{place(1, kInner, 0, 0, "inner")}})};
    b.frames = {{place(1, kRight, 300, 50, "right"), place(2, kLeft, 100, 50, "left"),
                 place(3, kField, 100, 150, "input"), place(4, kHolder, 200, 250, "holder"),
                 place(5, kJump, 100, 300, "jump"), place(6, kHidden, 400, 10, "hidden"),
                 place(7, kShown, 400, 100, "shown"), script("stop(); hidden._visible = false;")},
                {remove(1), remove(2), remove(3), remove(4), remove(5), remove(6)}};
    return b;
}

// The path of what has the keyboard's focus: a button or a field.
std::string focused(stage::Stage& s) {
    const stage::Instance* i = s.focused_button();
    if (!i)
        i = s.focused_field();
    return i ? s.dotted_path(*i) : "";
}

TEST(KeyboardFocus, TabGoesInReadingOrderRoundAndShiftTabBack) {
    auto s = start(focus_movie());
    EXPECT_EQ(focused(*s), "");
    std::vector<std::string> forward;
    for (int i = 0; i < 6; ++i) {
        s->press_key(EditKey::Tab);
        forward.push_back(focused(*s));
    }
    EXPECT_EQ(forward,
              (std::vector<std::string>{"_root.left", "_root.right", "_root.input",
                                        "_root.holder.inner", "_root.jump", "_root.left"}));
    s->press_key(EditKey::BackTab);
    EXPECT_EQ(focused(*s), "_root.jump");
    s->press_key(EditKey::BackTab);
    EXPECT_EQ(focused(*s), "_root.holder.inner");
    // Shift+Tab with nothing focused starts from the end.
    auto fresh = start(focus_movie());
    fresh->press_key(EditKey::BackTab);
    EXPECT_EQ(focused(*fresh), "_root.jump");
}

TEST(KeyboardFocus, EnterAndSpacePressAndReleaseTheFocusedButton) {
    auto s = start(focus_movie());
    s->press_key(EditKey::Enter);
    s->press_key(EditKey::Space);
    EXPECT_EQ(text(*s, "_root.n_left"), "") << "nothing has the focus yet";
    s->press_key(EditKey::Tab);
    s->press_key(EditKey::Enter);
    EXPECT_EQ(number(*s, "_root.n_down"), 1);
    EXPECT_EQ(number(*s, "_root.n_left"), 1);
    s->press_key(EditKey::Space);
    EXPECT_EQ(number(*s, "_root.n_down"), 2);
    EXPECT_EQ(number(*s, "_root.n_left"), 2);
    EXPECT_EQ(s->find("_root.left")->button_state, stage::ButtonState::Up);
    // A button in a clip runs its handler as a click there would.
    for (int i = 0; i < 3; ++i)
        s->press_key(EditKey::Tab);
    s->press_key(EditKey::Enter);
    EXPECT_EQ(number(*s, "_root.n_inner"), 1);
    EXPECT_EQ(text(*s, "_root.n_right"), "");
    EXPECT_TRUE(errors(*s).empty());
}

TEST(KeyboardFocus, AFieldTakesTheFocusAsItsOwnAndEnterThereDoesNothing) {
    auto s = start(focus_movie());
    s->run_script(actions("col = \"7\";"), s->root());
    for (int i = 0; i < 3; ++i)
        s->press_key(EditKey::Tab);
    ASSERT_EQ(focused(*s), "_root.input");
    EXPECT_EQ(s->focused_button(), nullptr);
    // The whole text is selected: typing replaces it.
    s->type_text("12");
    EXPECT_EQ(text(*s, "col"), "12");
    s->press_key(EditKey::Enter);
    s->press_key(EditKey::Space);
    EXPECT_EQ(text(*s, "col"), "12") << "Space as a key types nothing; it comes as text";
    EXPECT_EQ(text(*s, "_root.n_left"), "");
    EXPECT_EQ(text(*s, "_root.n_right"), "");
    // On to a button: typing no longer reaches the field.
    s->press_key(EditKey::Tab);
    EXPECT_EQ(s->focused_field(), nullptr);
    s->type_text("5");
    EXPECT_EQ(text(*s, "col"), "12");
}

TEST(KeyboardFocus, TheRingShowsAfterATabAndGoesWithThePointer) {
    auto s = start(focus_movie());
    EXPECT_FALSE(s->focus_ring());
    // A pointer user focusing the field never sees it.
    s->pointer_move({120, 155});
    s->pointer_press();
    s->pointer_release();
    ASSERT_EQ(focused(*s), "_root.input");
    EXPECT_FALSE(s->focus_ring());
    // Tab goes on from the field the click focused.
    s->press_key(EditKey::Tab);
    ASSERT_EQ(focused(*s), "_root.holder.inner");
    auto ring = s->focus_ring();
    ASSERT_TRUE(ring);
    auto box = s->stage_bounds(*s->find("_root.holder.inner"));
    EXPECT_EQ(ring->xmin, box->xmin);
    EXPECT_EQ(ring->ymax, box->ymax);
    // A press anywhere takes the ring and the button's focus: Enter then
    // presses nothing.
    s->pointer_move({500, 390});
    s->pointer_press();
    s->pointer_release();
    EXPECT_FALSE(s->focus_ring());
    s->press_key(EditKey::Enter);
    EXPECT_EQ(text(*s, "_root.n_inner"), "");
}

TEST(KeyboardFocus, AButtonThatGoesTakesTheFocusWithIt) {
    auto s = start(focus_movie());
    s->press_key(EditKey::BackTab);
    ASSERT_EQ(focused(*s), "_root.jump");
    s->press_key(EditKey::Enter);
    EXPECT_EQ(number(*s, "_root._currentframe"), 2);
    EXPECT_EQ(s->focused_button(), nullptr);
    EXPECT_FALSE(s->focus_ring());
    // Nothing left to focus (a read-only field does not take it).
    s->press_key(EditKey::Tab);
    s->press_key(EditKey::Enter);
    EXPECT_EQ(focused(*s), "");
    EXPECT_TRUE(errors(*s).empty());
}

} // namespace
