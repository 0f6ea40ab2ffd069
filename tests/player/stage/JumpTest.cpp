// Jumps: at once, target scripts after the running one, and which
// instances survive them.

#include "StagePlay.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

TEST(PlayerJump, TakesEffectAtOnceAndTheTargetsStopWins) {
    MovieBuilder b;
    b.frames = {{script("gotoAndPlay(3); seen = _currentframe; log = log + \"x\";")},
                {script("log = log + \"2\";")},
                {script("stop(); log = log + \"S3\";")},
                {}};
    auto s = start(b);
    EXPECT_EQ(number(*s, "_root.seen"), 3);  // the jump happened inside the script
    EXPECT_EQ(text(*s, "_root.log"), "xS3"); // frame 3's script after it, frame 2 never entered
    EXPECT_EQ(s->root_instance().playing, false); // its stop has the last word over gotoAndPlay
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root._currentframe"), 3);
}

TEST(PlayerJump, APlayAfterTheJumpComesBeforeTheTargetsScripts) {
    MovieBuilder b;
    b.frames = {{script("gotoAndStop(3); play();")}, {}, {script("stop();")}, {}};
    auto s = start(b);
    EXPECT_FALSE(s->root_instance().playing);
    b.frames[2] = {};
    auto t = start(b);
    EXPECT_TRUE(t->root_instance().playing);
}

TEST(PlayerJump, InstanceOnBothSidesKeepsItsFrameAndScriptSetValues) {
    MovieBuilder b;
    b.definitions = {rectangle(1, 0, 0, 10, 10), sprite(10, {{}, {}, {}, {}, {}, {}, {}})};
    b.frames = {{place(1, 10, 5, 5, "k", 0), place(2, 10, 0, 0, "j", 0)},
                {move(2, 50, 0)},
                {script("k._x = 200; k.v = 5; gotoAndStop(1);")}};
    auto s = start(b);
    const uint32_t k = id_of(*s, "_root.k"), j = id_of(*s, "_root.j");
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root.j._x"), 50);
    s->frame_tick(); // frame 3 jumps back to 1
    EXPECT_EQ(number(*s, "_root._currentframe"), 1);
    EXPECT_EQ(id_of(*s, "_root.k"), k);
    EXPECT_EQ(id_of(*s, "_root.j"), j);
    EXPECT_EQ(number(*s, "_root.k._currentframe"), 3); // its own frame, not reset
    EXPECT_EQ(number(*s, "_root.k.v"), 5);
    EXPECT_EQ(number(*s, "_root.k._x"), 200); // moved by script: the timeline leaves it
    EXPECT_EQ(number(*s, "_root.j._x"), 0); // moved by the timeline only: back where frame 1 has it
}

TEST(PlayerJump, ADifferentRatioAtADepthIsANewInstance) {
    MovieBuilder b;
    b.definitions = {sprite(10, {{}, {}, {}})};
    b.frames = {{place(1, 10, 0, 0, "c", 0)},
                {remove(1), place(1, 10, 0, 0, "c", 1)},
                {script("gotoAndStop(1);")}};
    auto s = start(b);
    const uint32_t first = id_of(*s, "_root.c");
    s->frame_tick();
    const uint32_t second = id_of(*s, "_root.c");
    EXPECT_NE(second, first); // removed and placed again within the frame: new
    EXPECT_EQ(number(*s, "_root.c._currentframe"), 1);
    s->frame_tick(); // frame 3 jumps back to frame 1
    const uint32_t third = id_of(*s, "_root.c");
    EXPECT_NE(third, second); // frame 1's placement (ratio 0) is not frame 2's
    EXPECT_EQ(number(*s, "_root.c._currentframe"), 1);
}

TEST(PlayerJump, OnceAScriptMovesAnInstanceTheTimelineNoLongerDoes) {
    // The plate flight's rhythm: frame 2 moves `cell`, its script moves it
    // on and jumps back to frame 1, which keeps the same `cell`.
    MovieBuilder b;
    b.definitions = {
        rectangle(1, 0, 0, 10, 10),
        sprite(10, {{place(1, 1, -1.3, 0.6, "cell")},
                    {move(1, -0.3, -0.4), script("cell._x = cell._x + 10; gotoAndPlay(1);")}}),
        sprite(11, {{}})};
    b.frames = {{place(1, 10, 0, 0, "f"), script("stop();")}};
    auto s = start(b);
    EXPECT_DOUBLE_EQ(number(*s, "_root.f.cell._x"), -1.3);
    const uint32_t cell = id_of(*s, "_root.f.cell");
    s->frame_tick();
    EXPECT_DOUBLE_EQ(number(*s, "_root.f.cell._x"), 9.7); // the move, then the script
    EXPECT_DOUBLE_EQ(number(*s, "_root.f.cell._y"), -0.4);
    EXPECT_EQ(number(*s, "_root.f._currentframe"), 1); // back on frame 1, with the same cell
    EXPECT_EQ(id_of(*s, "_root.f.cell"), cell);
    s->frame_tick(); // frame 2 again: its move no longer applies, the script's step does
    EXPECT_DOUBLE_EQ(number(*s, "_root.f.cell._x"), 19.7);
    EXPECT_DOUBLE_EQ(number(*s, "_root.f.cell._y"), -0.4);
}

TEST(PlayerJump, NextFrameStepsOnceAndStopsAndLabelsNameFrames) {
    MovieBuilder b;
    b.frames = {{script("stop();")}, {swf::FrameLabel{"two"}}, {}};
    auto s = start(b);
    auto root = s->root();
    ASSERT_FALSE(s->call_clip_method(root, avm::ClipMethod::NextFrame, {}).is_error());
    EXPECT_EQ(number(*s, "_root._currentframe"), 2);
    EXPECT_FALSE(s->root_instance().playing);
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root._currentframe"), 2);
    avm::Value one(1), label("TWO"), beyond(99);
    ASSERT_FALSE(
        s->call_clip_method(root, avm::ClipMethod::GotoAndStop, std::span(&one, 1)).is_error());
    ASSERT_FALSE(
        s->call_clip_method(root, avm::ClipMethod::GotoAndStop, std::span(&label, 1)).is_error());
    EXPECT_EQ(number(*s, "_root._currentframe"), 2);
    ASSERT_FALSE(
        s->call_clip_method(root, avm::ClipMethod::GotoAndStop, std::span(&beyond, 1)).is_error());
    EXPECT_EQ(number(*s, "_root._currentframe"), 3); // past the end: the last frame
}

TEST(PlayerPaths, OddPathsReadNothingAndFindNothing) {
    MovieBuilder b;
    b.definitions = {sprite(10, {{}})};
    b.frames = {{place(1, 10, 0, 0, "c"), script("stop(); v = 1;")}};
    auto s = start(b);
    for (const char* path : {"", ".", "..", "/", "//", ":", "/:", "_root.", "._root", "_root..c",
                             "c.", "_parent", "_root._parent._parent", "/c/../c/..", "c:v:w",
                             "a.b.c.d.e", "\xFF\x00", "_root.c._x._y"}) {
        (void)s->read(path);
        (void)s->find(path);
    }
    EXPECT_EQ(s->find("/c/../c"), s->find("_root.c"));
    EXPECT_EQ(s->find("_root..c"), s->find("_root.c"));
    EXPECT_EQ(text(*s, "/:v"), "1");
    EXPECT_EQ(text(*s, "_root.V"), "1"); // version 6 names ignore case
    EXPECT_EQ(s->find("_ROOT.C"), s->find("_root.c"));
    EXPECT_EQ(text(*s, "c:v"), "");
}

} // namespace
