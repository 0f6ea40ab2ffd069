// The order of a frame tick: which timelines advance, in which order their
// scripts run, and what a new clip shows first.

#include "StagePlay.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// A clip whose every frame appends its tag and frame number to _root.log.
swf::DefineSprite logging_clip(uint16_t id, const char* tag, int frames) {
    Frames f;
    for (int i = 1; i <= frames; ++i)
        f.push_back(
            {script(std::string("_root.log = _root.log + \"") + tag + std::to_string(i) + "\";")});
    return sprite(id, f);
}

TEST(PlayerTickOrder, ParentScriptsRunBeforeChildrenAndChildrenInDepthOrder) {
    MovieBuilder b;
    b.definitions = {logging_clip(10, "A", 3), logging_clip(11, "B", 3)};
    // B stands below A: depth order, not placement order, decides.
    b.frames = {{place(2, 10, 0, 0, "a"), place(1, 11, 0, 0, "b"), script("log = log + \"M1\";")},
                {script("log = log + \"M2\";")},
                {script("stop();")}};
    auto s = start(b);
    EXPECT_EQ(text(*s, "_root.log"), "M1B1A1"); // loading enters frame 1
    s->frame_tick();
    EXPECT_EQ(text(*s, "_root.log"), "M1B1A1M2B2A2");
    s->frame_tick();
    EXPECT_EQ(text(*s, "_root.log"), "M1B1A1M2B2A2B3A3");
    // The main timeline stopped on 3; the clips wrap to frame 1 and run it again.
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root._currentframe"), 3);
    EXPECT_EQ(number(*s, "_root.a._currentframe"), 1);
    EXPECT_EQ(text(*s, "_root.log"), "M1B1A1M2B2A2B3A3B1A1");
}

TEST(PlayerTickOrder, AClipPlacedDuringATickShowsItsFirstFrameFirst) {
    MovieBuilder b;
    b.definitions = {logging_clip(10, "C", 3)};
    b.frames = {{}, {place(1, 10, 0, 0, "c"), script("log = log + \"M2\";")}, {script("stop();")}};
    auto s = start(b);
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root.c._currentframe"), 1);
    EXPECT_EQ(text(*s, "_root.log"), "M2C1"); // its frame 1 script after the frame that placed it
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root.c._currentframe"), 2);
}

TEST(PlayerTickOrder, StoppedTimelinesStayWhileClipsInsideThemPlay) {
    MovieBuilder b;
    b.definitions = {sprite(10, {{}, {}, {}, {}})};
    b.frames = {{place(1, 10, 0, 0, "c"), script("stop();")}, {}};
    auto s = start(b);
    for (int i = 0; i < 6; ++i)
        s->frame_tick();
    EXPECT_EQ(number(*s, "_root._currentframe"), 1);
    EXPECT_EQ(number(*s, "_root.c._currentframe"), 3); // 1 + 6 ticks over 4 frames
}

TEST(PlayerTickOrder, RunawayScriptIsStoppedWithAnErrorAndTheMovieGoesOn) {
    MovieBuilder b;
    swf::DoAction forever{{swf::Action{swf::ActionCode::Jump, swf::action_payload::Branch{-5}}}};
    b.frames = {
        {script("stop();")}, {forever, script("after = 1;")}, {script("stop(); reached = 3;")}};
    auto s = start(b);
    s->frame_tick(); // nothing: stopped
    ASSERT_TRUE(errors(*s).empty());
    auto root = s->root();
    ASSERT_FALSE(s->call_clip_method(root, avm::ClipMethod::Play, {}).is_error());
    s->frame_tick();
    auto errs = errors(*s);
    ASSERT_FALSE(errs.empty());
    EXPECT_NE(errs.front().find("frame 2 of _root"), std::string::npos) << errs.front();
    EXPECT_NE(errs.front().find("action budget"), std::string::npos) << errs.front();
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root.reached"), 3);
}

TEST(PlayerTickOrder, UnsupportedActionStopsOnlyItsScript) {
    MovieBuilder b;
    swf::DoAction bad{{swf::Action::simple(swf::ActionCode::Throw)}};
    b.frames = {{bad, script("stop(); second = 2;")}};
    auto s = start(b);
    EXPECT_EQ(number(*s, "_root.second"), 2);
    auto errs = errors(*s);
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find("not supported"), std::string::npos);
}

TEST(PlayerTickOrder, RandomIsFixedBySeedAndWithinBounds) {
    MovieBuilder b;
    b.frames = {{script("stop(); a = random(480); b = random(480); c = random(1);")}};
    auto s1 = start(b, 7), s2 = start(b, 7), s3 = start(b, 8);
    EXPECT_EQ(number(*s1, "_root.a"), number(*s2, "_root.a"));
    EXPECT_EQ(number(*s1, "_root.b"), number(*s2, "_root.b"));
    EXPECT_EQ(number(*s1, "_root.c"), 0);
    for (auto* s : {s1.get(), s3.get()})
        for (const char* v : {"_root.a", "_root.b"}) {
            EXPECT_GE(number(*s, v), 0);
            EXPECT_LT(number(*s, v), 480);
            EXPECT_EQ(number(*s, v), static_cast<int>(number(*s, v)));
        }
    int differ = 0;
    for (uint64_t seed = 0; seed < 20; ++seed)
        differ += number(*start(b, seed), "_root.a") != number(*s1, "_root.a");
    EXPECT_GT(differ, 10);
}

} // namespace

namespace {

TEST(PlayerTickOrder, ClipsThatHoldThemselvesStopGrowingWithAnError) {
    using namespace fixture;
    MovieBuilder b;
    // Clip 10 holds itself; clip 11 holds clip 12 twice, which holds 11 twice: both without end.
    b.definitions = {sprite(10, {{place(1, 10)}}), sprite(11, {{place(1, 12), place(2, 12)}}),
                     sprite(12, {{place(1, 11), place(2, 11)}})};
    b.frames = {{place(1, 10, 0, 0, "self"), place(2, 11, 0, 0, "pair"), script("stop();")}};
    auto s = start(b);
    s->frame_tick();
    const auto errs = errors(*s);
    ASSERT_FALSE(errs.empty());
    EXPECT_NE(errs.front().find("nest deeper"), std::string::npos) << errs.front();
    EXPECT_NE(s->find("_root.self"), nullptr);
}

TEST(PlayerTickOrder, JumpsBackAndForthEndOnTheBudget) {
    using namespace fixture;
    MovieBuilder b;
    b.definitions = {rectangle(1, 0, 0, 1, 1)};
    // Each jump to frame 2 rebuilds frame 1's hundred placements; frame 2 jumps back at once.
    std::vector<swf::Tag> first;
    for (uint16_t d = 1; d <= 100; ++d)
        first.push_back(place(d, 1));
    first.push_back(script("gotoAndStop(2);"));
    b.frames = {first, {script("gotoAndStop(1); gotoAndStop(2);")}};
    auto s = start(b);
    const auto errs = errors(*s);
    ASSERT_FALSE(errs.empty());
    EXPECT_NE(errs.front().find("action budget"), std::string::npos) << errs.front();
    s->frame_tick(); // the movie goes on
}

} // namespace
