// Buttons, hit testing, drag and the pointer.

#include "StagePlay.h"
#include "swf/Units.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// Character ids shared by the tests below. The button inside the holder has the bare id 21, and
// some tests reuse 20 and 21 for buttons of their own, so an id means something only within one
// movie.
constexpr uint16_t kShape = 1, kOverShape = 2, kHitShape = 3, kButton = 20, kHolder = 30,
                   kSight = 31;

// Two buttons of 40 by 20 px: one on the root covering x 100 to 140 and y 100 to 120, and one
// inside `holder` covering x 200 to 240 and y 0 to 20. The sight is only exported, so it is not on
// the stage until a script attaches it.
MovieBuilder button_movie() {
    MovieBuilder b;
    swf::DefineButton2 button =
        fixture::button(kButton, kShape, "_root.pressed = _root.pressed + 1;");
    b.definitions = {rectangle(kShape, 0, 0, 40, 20),
                     rectangle(kOverShape, 0, 0, 40, 20),
                     rectangle(kHitShape, 0, 0, 40, 20),
                     button,
                     fixture::button(21, kShape, "stop(); gotoAndStop(2);"),
                     sprite(kHolder, {{place(1, 21, 0, 0, "b")}, {}, {}}),
                     sprite(kSight, {{place(1, kShape, -100, -100)}})};
    b.definitions[0] = rectangle(kShape, 0, 0, 40, 20);
    b.exports = {{kSight, "sight"}};
    // The root needs the empty second frame: if the holder's button ran its gotoAndStop(2) on the
    // root by mistake, the root could really go there and the test would see it.
    b.frames = {
        {place(1, kButton, 100, 100), place(2, kHolder, 200, 0, "holder"), script("stop();")}, {}};
    return b;
}

TEST(PlayerButton, PressAndReleaseOverTheHitAreaRunTheHandler) {
    auto s = start(button_movie());
    s->pointer_move({110, 110});
    s->pointer_press();
    // A variable no script has set reads as empty text, which tells "never ran" apart from a
    // count.
    EXPECT_EQ(text(*s, "_root.pressed"), ""); // nothing on press
    s->pointer_release();
    EXPECT_EQ(number(*s, "_root.pressed"), 1);

    // In turn: both outside, released outside, pressed outside, and both 1 px past the right edge
    // at 140. The count must stay at the 1 from the good click.
    const struct {
        movie::Point press, release;
    } misses[] = {{{300, 300}, {300, 300}},
                  {{110, 110}, {300, 300}},
                  {{300, 300}, {110, 110}},
                  {{141, 110}, {141, 110}}};
    for (const auto& m : misses) {
        s->pointer_move(m.press);
        s->pointer_press();
        s->pointer_move(m.release);
        s->pointer_release();
    }
    EXPECT_EQ(number(*s, "_root.pressed"), 1);
}

// The handler names no target, so its stop and jump fall on the clip that holds the button: the
// holder goes to frame 2 and stops while the root stays on frame 1.
TEST(PlayerButton, HandlerActsOnTheTimelineHoldingTheButton) {
    auto s = start(button_movie());
    s->pointer_move({210, 10});
    s->pointer_press();
    s->pointer_release();
    EXPECT_EQ(number(*s, "_root.holder._currentframe"), 2);
    EXPECT_FALSE(s->find("_root.holder")->playing);
    EXPECT_EQ(number(*s, "_root._currentframe"), 1);
    EXPECT_TRUE(errors(*s).empty());
}

TEST(PlayerButton, AClipWithoutButtonsAboveDoesNotTakeTheClick) {
    auto s = start(button_movie());
    // The sight's rectangle starts 100 px up and left of its origin, so with the origin at (210,
    // 210) it covers x 110 to 150 and y 110 to 130. The click at (115, 115) is therefore inside
    // both it and the button.
    s->run_script(
        actions("_root.attachMovie(\"sight\", \"cursor\", 1); cursor._x = 210; cursor._y = 210;"),
        s->root());
    // The sight's rectangle now lies over the button, above it.
    s->pointer_move({115, 115});
    s->pointer_press();
    s->pointer_release();
    EXPECT_EQ(number(*s, "_root.pressed"), 1);
}

// A square growing from 10 px to 40 px a side as its ratio goes from 0 to 1.
swf::DefineMorphShape growing_square(uint16_t id) {
    swf::DefineMorphShape morph;
    morph.id = id;
    swf::Rgba const black{0, 0, 0, 255};
    morph.fills.push_back({swf::FillStyle::kSolid, black, black});
    swf::StyleChange start;
    start.fill_style1 = 1;
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    int const a = swf::px_to_twips(10), b = swf::px_to_twips(40);
    // Edges are steps from the previous point: right, down, left, up, back to the corner. Start
    // and end edges pair up by order, so both lists must go round the same way; only the start
    // list carries the fill and the starting point.
    morph.start_edges = {start, swf::StraightEdge{a, 0}, swf::StraightEdge{0, a},
                         swf::StraightEdge{-a, 0}, swf::StraightEdge{0, -a}};
    morph.end_edges = {swf::StraightEdge{b, 0}, swf::StraightEdge{0, b}, swf::StraightEdge{-b, 0},
                       swf::StraightEdge{0, -b}};
    return morph;
}

// Hit areas drawn as morph shapes take the pointer where the shape is at
// its ratio: a button's own records at the start, a clip's by its place.
TEST(PlayerButton, AMorphHitAreaTakesThePointerWhereItsShapeIsAtItsRatio) {
    constexpr uint16_t kMorph = 5, kEndClip = 6, kAtStart = 20, kAtEnd = 21;
    swf::PlaceObject2 at_end = place(1, kMorph);
    // The ratio is a 16-bit number, so 65535 is its top value and shows the end square of 40 px.
    at_end.ratio = 65535;
    MovieBuilder b;
    b.definitions = {growing_square(kMorph), sprite(kEndClip, {{at_end}}),
                     fixture::button(kAtStart, kMorph, "_root.start_hits = _root.start_hits + 1;"),
                     fixture::button(kAtEnd, kEndClip, "_root.end_hits = _root.end_hits + 1;")};
    b.frames = {{place(1, kAtStart, 100, 100), place(2, kAtEnd, 200, 100),
                 script("start_hits = 0; end_hits = 0; stop();")}};
    auto s = start(b);
    // Press and release carry no position: they act where the last move left the pointer, so the
    // move must come first.
    auto click = [&](movie::Point p) {
        s->pointer_move(p);
        s->pointer_press();
        s->pointer_release();
    };
    click({105, 105}); // inside the start square
    click({130, 130}); // only inside where it would have grown to
    click({205, 105});
    click({230, 130}); // the clip's is at its end: 40 px
    click({245, 105}); // past even that
    EXPECT_EQ(number(*s, "_root.start_hits"), 1);
    EXPECT_EQ(number(*s, "_root.end_hits"), 2);
}

TEST(PlayerButton, StatesChangeWhichRecordsShowAndClipsInThemPlay) {
    MovieBuilder b;
    swf::DefineButton2 button;
    button.id = kButton;
    auto record = [](uint8_t states, uint16_t character) {
        swf::ButtonRecord r;
        r.states = states;
        r.character_id = character;
        r.depth = 1;
        return r;
    };
    using R = swf::ButtonRecord;
    // Three records at one depth, told apart by their states. Over and down share a shape, and the
    // hit record is there for hit testing only, so it must not turn up among the drawn shapes.
    button.records = {record(R::kUp, 40), record(R::kOver | R::kDown, kOverShape),
                      record(R::kHit, kHitShape)};
    b.definitions = {rectangle(kShape, 0, 0, 40, 20), rectangle(kOverShape, 0, 0, 40, 20),
                     rectangle(kHitShape, 0, 0, 40, 20), sprite(40, {{place(1, kShape)}, {}, {}}),
                     button};
    b.frames = {{place(1, kButton, 100, 100), script("stop();")}};
    auto s = start(b);
    EXPECT_EQ(drawn(*s), std::vector<uint16_t>{kShape});
    // The root's first child is the button, and the button's first child is the clip of its up
    // record. The pointer is used only before the mouse moves in and the button changes state.
    const stage::Instance* up_clip =
        s->root_instance().children.begin()->second->children.begin()->second.get();
    // The root is stopped, but a clip inside the button keeps its own time: one tick takes it from
    // frame 1 to 2.
    s->frame_tick();
    EXPECT_EQ(up_clip->frame, 2); // the clip inside the up state plays
    s->pointer_move({120, 110});
    EXPECT_EQ(drawn(*s), std::vector<uint16_t>{kOverShape});
    s->pointer_press();
    EXPECT_EQ(drawn(*s), std::vector<uint16_t>{kOverShape});
    // Letting go outside returns the button to its up state, so the clip's shape is drawn again.
    s->pointer_move({300, 300});
    s->pointer_release();
    EXPECT_EQ(drawn(*s), std::vector<uint16_t>{kShape});
}

// Every handler adds its word to one log, so a missing, repeated or misplaced transition changes
// the text.
TEST(PlayerButton, EachPointerTransitionRunsItsOwnHandlers) {
    MovieBuilder b;
    swf::DefineButton2 button = fixture::button(kButton, kShape, "log = log + \"release \";");
    using C = swf::ButtonCondAction;
    const struct {
        uint16_t condition;
        const char* word;
    } transitions[] = {{C::kIdleToOverUp, "in"},          {C::kOverUpToIdle, "out"},
                       {C::kOverUpToOverDown, "press"},   {C::kOverDownToOutDown, "dragout"},
                       {C::kOutDownToOverDown, "dragin"}, {C::kOutDownToIdle, "outside"}};
    for (const auto& t : transitions)
        button.actions.push_back(
            C{t.condition, actions(std::string("log = log + \"") + t.word + " \";")});
    b.definitions = {rectangle(kShape, 0, 0, 40, 20), button};
    b.frames = {{place(1, kButton, 100, 100), script("stop();")}};
    auto s = start(b);
    const movie::Point inside{110, 110}, outside{300, 300};
    // The first round leaves and comes back with the button held, so letting go inside gives
    // "release". The second lets go outside, which gives "outside" and no "release".
    s->pointer_move(inside);
    s->pointer_press();
    s->pointer_move(outside);
    s->pointer_move(inside);
    s->pointer_release();
    s->pointer_move(outside);
    s->pointer_move(inside);
    s->pointer_press();
    s->pointer_move(outside);
    s->pointer_release();
    EXPECT_EQ(text(*s, "_root.log"),
              "in press dragout dragin release out in press dragout outside ");
}

TEST(PlayerDrag, LockedCentreFollowsThePointerInsideTheLimits) {
    auto s = start(button_movie());
    s->pointer_move({20, 20});
    // The limits are left 0, top 50, right 550 and bottom 380. The clip takes its place as soon as
    // the drag starts, from where the pointer already is, with no further move.
    s->run_script(actions("_root.attachMovie(\"sight\", \"cursor\", 1); Mouse.hide(); "
                          "startDrag(\"cursor\", true, 0, 50, 550, 380);"),
                  s->root());
    EXPECT_TRUE(s->pointer_hidden());
    EXPECT_EQ(number(*s, "_root.cursor._x"), 20);
    EXPECT_EQ(number(*s, "_root.cursor._y"), 50); // clamped from 20
    // Each axis is clamped by itself: (600, 10) gives 550 and 50. A twip is a twentieth of a
    // pixel, so 100.333 px is 2006.66 twips, rounded to 2007, which is 100.35 px.
    const struct {
        movie::Point pointer;
        double x, y;
    } cases[] = {{{600, 10}, 550, 50},
                 {{-5, 395}, 0, 380},
                 {{275, 200}, 275, 200},
                 {{100.333, 200}, 100.35, 200}}; // kept to twips
    for (const auto& c : cases) {
        s->pointer_move(c.pointer);
        EXPECT_DOUBLE_EQ(number(*s, "_root.cursor._x"), c.x);
        EXPECT_DOUBLE_EQ(number(*s, "_root.cursor._y"), c.y);
    }
    s->frame_tick();
    EXPECT_DOUBLE_EQ(number(*s, "_root.cursor._x"), 100.35);
    // A click below the limits acts where the pointer is, not where the sight is drawn.
    s->pointer_move({110, 395});
    s->pointer_press();
    s->pointer_release();
    EXPECT_EQ(text(*s, "_root.pressed"), "");
    // Now within the limits and over the button; the drag is still on and does not keep the click
    // from it.
    s->pointer_move({110, 105});
    s->pointer_press();
    s->pointer_release();
    EXPECT_EQ(number(*s, "_root.pressed"), 1);
}

TEST(PlayerProperties, ScalesReadBackAsSetAndPositionsKeepTwips) {
    auto s = start(button_movie());
    // The first scale works out at -2. Two negative scales make the same matrix as two positive
    // ones turned by 180 degrees, so the signs cannot be read back from a matrix alone. A third of
    // a pixel is 6.67 twips, kept as 7, or 0.35 px, and a rotation of 270 reads back as -90.
    s->run_script(actions("holder._xscale = 100 - 3 * 34; holder._yscale = -2; holder._x = 1 / 3; "
                          "holder._rotation = 270;"),
                  s->root());
    EXPECT_EQ(number(*s, "_root.holder._xscale"), -2);
    EXPECT_EQ(number(*s, "_root.holder._yscale"), -2);
    EXPECT_DOUBLE_EQ(number(*s, "_root.holder._x"), 0.35);
    EXPECT_DOUBLE_EQ(number(*s, "_root.holder._rotation"), -90);
    EXPECT_EQ(text(*s, "_root.holder._name"), "holder");
    EXPECT_EQ(text(*s, "_root.holder._target"), "/holder");
    EXPECT_EQ(number(*s, "_root.holder._totalframes"), 3);
}

} // namespace
