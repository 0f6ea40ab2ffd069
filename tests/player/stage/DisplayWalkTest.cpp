// What the drawing side reads: items in draw order with full matrices,
// composed colour transforms and text field state.

#include "StagePlay.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

swf::PlaceObject2 scaled(uint16_t depth, uint16_t character, double x, double y, double scale,
                         std::string name) {
    swf::PlaceObject2 p = place(depth, character, x, y, std::move(name));
    p.matrix->has_scale = true;
    // Scales are 16.16 fixed point, so 2 becomes 131072. The offset that place() set is not scaled
    // by it.
    p.matrix->scale_x = p.matrix->scale_y = static_cast<int32_t>(scale * 65536);
    return p;
}

// Takes the placement by value and returns the changed copy, so it can wrap scaled() or place().
// Multipliers are 8.8 fixed point, where 256 is 1 and 128 a half; the added red is in colour
// levels.
swf::PlaceObject2 faded(swf::PlaceObject2 p, int16_t alpha_mult, int16_t red_add) {
    swf::ColorTransform c;
    c.has_mult = c.has_add = true;
    c.mult_a = alpha_mult;
    c.add_r = red_add;
    p.color_transform = c;
    return p;
}

// The list is filled during the call, so a test that changes the stage has to call this again to
// see the effect.
std::vector<stage::DrawItem> items(stage::Stage& s) {
    std::vector<stage::DrawItem> out;
    stage::walk_display(s, [&](const stage::DrawItem& item) { out.push_back(item); });
    return out;
}

TEST(PlayerDisplayWalk, MatricesAndColourTransformsComposeDownTheList) {
    MovieBuilder b;
    b.definitions = {rectangle(1, 0, 0, 10, 10), rectangle(2, 0, 0, 10, 10),
                     sprite(10, {{faded(scaled(1, 1, 4, 0, 1, ""), 128, 10)}})};
    b.frames = {
        {faded(scaled(1, 10, 100, 50, 2, "outer"), 128, 20), place(2, 2, 7, 7), script("stop();")}};
    auto s = start(b);
    auto list = items(*s);
    // Three objects are placed but two items come out: the clip gives none of its own, only its
    // child.
    ASSERT_EQ(list.size(), 2u);
    const stage::DrawItem& inner = list[0];
    EXPECT_EQ(inner.kind, movie::DrawKind::Shape);
    EXPECT_EQ(inner.character->id, 1);
    // The clip at (100, 50) scaled 2, the shape at (4, 0) inside it.
    EXPECT_DOUBLE_EQ(inner.matrix.a, 2);
    // The parent's scale acts on the child's offset too: 100 + 2 * 4 = 108.
    EXPECT_DOUBLE_EQ(inner.matrix.tx, 108);
    EXPECT_DOUBLE_EQ(inner.matrix.ty, 50);
    // Half from the shape's own placement times half from the clip's: 128 / 256 * 128 / 256 =
    // 0.25.
    EXPECT_DOUBLE_EQ(inner.color.mult[3], 0.25);
    // Inner first, then the clip's: red + 10, then * 1 + 20.
    EXPECT_DOUBLE_EQ(inner.color.add[0], 30);
    EXPECT_EQ(list[1].character->id, 2);
    EXPECT_DOUBLE_EQ(list[1].matrix.tx, 7);
    // The clip's transform must not carry over to the sibling drawn after it.
    EXPECT_DOUBLE_EQ(list[1].color.mult[3], 1);

    // Hiding the clip takes its child out of the walk as well, which leaves shape 2.
    s->run_script(actions("outer._visible = false;"), s->root());
    EXPECT_EQ(drawn(*s), std::vector<uint16_t>{2});
}

TEST(PlayerDisplayWalk, FieldsComeWithTheirTextCaretSelectionAndFocus) {
    MovieBuilder b;
    b.definitions = {field(1, "col", true), field(2, "p", false)};
    b.frames = {{place(1, 1, 100, 100), place(2, 2, 0, 0), script("stop(); p = 3;")}};
    auto s = start(b);
    // Typing goes to the focused field, so the field is clicked first, at a point 10 px across and
    // 5 px down from where it was placed.
    s->pointer_move({110, 105});
    s->pointer_press();
    s->pointer_release();
    s->type_text("hello");
    s->press_key(stage::EditKey::Left);
    auto list = items(*s);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, movie::DrawKind::EditText);
    EXPECT_EQ(list[0].text, "hello");
    // Typing left the caret after the fifth letter, and Left moved it back by one.
    EXPECT_EQ(list[0].caret, 4u);
    EXPECT_TRUE(list[0].focused);
    EXPECT_EQ(list[0].character->edit_text->variable, "col");
    // The script stored the number 3 in p; the field shows it as text.
    EXPECT_EQ(list[1].text, "3");
    EXPECT_FALSE(list[1].focused);
    s->press_key(stage::EditKey::SelectAll);
    list = items(*s);
    EXPECT_EQ(list[0].selection_begin, 0u);
    EXPECT_EQ(list[0].selection_end, 5u);
    // A script's write shows at once; the caret goes to the end of the new text.
    s->run_script(actions("col = \"wrong number\";"), s->root());
    list = items(*s);
    EXPECT_EQ(list[0].text, "wrong number");
    EXPECT_EQ(list[0].caret, 12u);
    EXPECT_EQ(list[0].selection_begin, list[0].selection_end);
}

TEST(PlayerDisplayWalk, MorphShapesCarryTheirRatio) {
    MovieBuilder b;
    swf::DefineMorphShape morph;
    morph.id = 3;
    morph.start_bounds = {0, 200, 0, 200};
    // The shape grows from 200 to 400 twips wide, 10 px to 20 px, while its height stays the same,
    // so only xmax depends on the ratio.
    morph.end_bounds = {0, 400, 0, 200};
    swf::PlaceObject2 at_ratio = place(1, 3);
    at_ratio.ratio = 32768;
    b.definitions = {morph};
    b.frames = {{at_ratio, script("stop();")}};
    auto s = start(b);
    auto list = items(*s);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, movie::DrawKind::MorphShape);
    // The item carries the ratio as placed, not turned into a fraction.
    EXPECT_EQ(list[0].ratio, 32768);
    auto box = s->stage_bounds(*s->root_instance().children.begin()->second);
    ASSERT_TRUE(box.has_value());
    // Full morph is 65535, so 32768 is a hair over half and the width a hair over 15, hence the
    // tolerance.
    EXPECT_NEAR(box->xmax, 15, 0.01); // halfway from 10 px to 20 px wide
}

} // namespace
