// The drawing budget: a frame whose items weigh more than it is drawn up
// to the item that would pass it, reported once while frames stay past
// it; frames within it are drawn whole. The movies are made here: many
// instances of a long stroke wider than the stage, and one square.

#include "StagePlay.h"

#include "player/picture/DrawWork.h"
#include "player/picture/FrameDrawer.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// A zigzag stroke of `segments` pieces across the stage, 65535 twips wide.
swf::DefineShape wide_stroke(uint16_t id, int segments) {
    swf::DefineShape s;
    s.id = id;
    s.bounds = {0, 11000, 0, 8000};
    s.shape.styles.lines.push_back(swf::LineStyle{65535, swf::Rgba{200, 0, 0, 255}});
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    start.line_style = 1;
    s.shape.records.emplace_back(start);
    for (int i = 0; i < segments; ++i)
        s.shape.records.emplace_back(swf::StraightEdge{11000 / segments, i % 2 ? -8000 : 8000});
    return s;
}

constexpr int kSide = 400;

TEST(DrawBudget, AFramePastTheBudgetIsDrawnUpToItAndReportedOnce) {
    // Frame 1: 200 instances of the stroke; frame 2: one square.
    MovieBuilder b;
    b.definitions = {wide_stroke(1, 300), rectangle(2, 10, 10, 60, 60)};
    std::vector<swf::Tag> many;
    for (uint16_t d = 1; d <= 200; ++d)
        many.emplace_back(place(d, 1, d % 20, d / 20));
    many.emplace_back(script("stop();"));
    std::vector<swf::Tag> one;
    for (uint16_t d = 1; d <= 200; ++d)
        one.emplace_back(remove(d));
    one.emplace_back(place(300, 2));
    b.frames = {many, one};
    auto s = start(b);
    picture::FrameDrawer drawer(s->movie());
    const uint64_t budget = picture::draw_budget(kSide, kSide);

    (void)drawer.draw(*s, kSide, kSide);
    const std::size_t cut = drawer.items_cut();
    EXPECT_GT(cut, 100u) << "most of the 200 strokes wait";
    EXPECT_LT(cut, 200u) << "the first ones are drawn";
    EXPECT_LE(drawer.work(), budget);
    EXPECT_GT(drawer.work(), budget / 2);
    EXPECT_EQ(errors(*s),
              std::vector<std::string>{"frame tick 0: the drawing budget (" +
                                       std::to_string(budget) + " units a frame) ran out: " +
                                       std::to_string(cut) + " of 200 items were not drawn"});
    // The next frames go past it the same way: no more reports.
    for (int t = 0; t < 3; ++t) {
        s->frame_tick();
        (void)drawer.draw(*s, kSide, kSide,
                          t == 1 ? picture::Redraw::Always : picture::Redraw::IfChanged);
        EXPECT_EQ(drawer.items_cut(), cut);
        EXPECT_TRUE(errors(*s).empty());
    }

    // A frame within the budget is drawn whole, its work counted.
    s->run_script(actions("gotoAndStop(2);"), s->root());
    (void)drawer.draw(*s, kSide, kSide);
    EXPECT_EQ(drawer.items_cut(), 0u);
    EXPECT_GT(drawer.work(), 0u);
    EXPECT_LT(drawer.work(), budget / 100);
    EXPECT_TRUE(errors(*s).empty());
    // Past it again: reported again.
    s->run_script(actions("gotoAndStop(1);"), s->root());
    (void)drawer.draw(*s, kSide, kSide);
    EXPECT_EQ(drawer.items_cut(), cut);
    EXPECT_EQ(errors(*s).size(), 1u);
}

TEST(DrawBudget, ALargerViewGetsRoomForItsPixels) {
    // The budget grows with the picture: the same screen in a view eight
    // times as large weighs more and still fits.
    EXPECT_GT(picture::draw_budget(8 * kSide, 8 * kSide),
              picture::draw_budget(kSide, kSide) + 60 * static_cast<uint64_t>(kSide) * kSide);
    MovieBuilder b;
    b.definitions = {rectangle(2, 0, 0, 550, 400)};
    b.frames = {{place(1, 2), script("stop();")}};
    auto s = start(b);
    picture::FrameDrawer drawer(s->movie());
    (void)drawer.draw(*s, 8 * kSide, 8 * kSide);
    EXPECT_EQ(drawer.items_cut(), 0u);
    const uint64_t large = drawer.work();
    (void)drawer.draw(*s, kSide, kSide);
    EXPECT_GT(large, 32 * drawer.work()) << "pixels weigh as pixels";
}

TEST(DrawBudget, FieldsOfA4MiBTextWeighAndCarryWhatTheirBoxesShow) {
    // 1,000 fields of 102 x 22 px, their font 12 px high, showing v, a
    // 4 MiB text.
    std::string doubling = "v = \"0123456789abcdef\";";
    for (int i = 0; i < 18; ++i)
        doubling += " v = v + v;";
    MovieBuilder b;
    swf::DefineEditText shown = field(1, "v", false);
    shown.font_height = 240;
    b.definitions = {shown};
    std::vector<swf::Tag> frame = {script("stop(); " + doubling)};
    for (uint16_t d = 1; d <= 1000; ++d)
        frame.emplace_back(place(d, 1, (d % 5) * 110, (d / 5) % 13 * 30));
    b.frames = {frame};
    auto s = start(b);
    ASSERT_EQ(text(*s, "v").size(), avm::kMaxTextBytes);
    // The display walk hands each field the start of v its box can hold:
    // 102 px at a tenth of 12 px a character, and 64 to spare.
    std::size_t fields = 0;
    stage::walk_display(*s, [&](const stage::DrawItem& item) {
        ++fields;
        EXPECT_EQ(item.text, text(*s, "v").substr(0, 85 + 64));
    });
    EXPECT_EQ(fields, 1000u);
    picture::FrameDrawer drawer(s->movie());
    (void)drawer.draw(*s, kSide, kSide);
    EXPECT_EQ(drawer.items_cut(), 0u) << "every field is drawn";
    // Boxes of about 75 x 17 device pixels: a few hundred characters each
    // (under 100,000 units), not four million (1.6 billion).
    EXPECT_LT(drawer.work(), 1000 * 100'000u);
    EXPECT_TRUE(errors(*s).empty());

    // Aligned right a field shows the end of its line, centred about its
    // middle: the walk hands over that part.
    const std::string v = text(*s, "v");
    for (uint8_t align : {1, 2}) {
        MovieBuilder aligned = b;
        swf::DefineEditText def = shown;
        def.layout = swf::DefineEditText::Layout{};
        def.layout->align = align;
        aligned.definitions = {def};
        auto t = start(aligned);
        std::size_t seen = 0;
        stage::walk_display(*t, [&](const stage::DrawItem& item) {
            if (seen++ == 0) {
                EXPECT_EQ(item.text,
                          align == 1 ? v.substr(v.size() - 149) : v.substr(v.size() / 2 - 74, 149))
                    << "align " << int(align);
            }
        });
        EXPECT_EQ(seen, 1000u);
    }
}

} // namespace
