// attachMovie and removeMovieClip.

#include "StagePlay.h"

#include <gtest/gtest.h>

namespace {

using namespace fixture;

// The two clips draw different shapes, 1 and 2, so the list from drawn() tells them apart. "plate"
// has three frames to play through and writes to the log in its first. The main timeline stops in
// frame 1 and has two empty frames to jump to.
MovieBuilder attach_movie() {
    MovieBuilder b;
    b.definitions = {rectangle(1, 0, 0, 10, 10), rectangle(2, 0, 0, 20, 20),
                     sprite(10, {{place(1, 1), script("_root.log = _root.log + \"F1\";")}, {}, {}}),
                     sprite(11, {{place(1, 2)}})};
    b.exports = {{10, "plate"}, {11, "sight"}};
    b.frames = {{place(100, 1), script("stop();")}, {}, {}};
    return b;
}

// A one-off script of the main timeline, run as a button handler runs;
// an error when the script failed.
base::Status run(stage::Stage& s, const char* source) {
    // The errors are read right after the script, so anything reported earlier and not yet read
    // would count as this script's failure. Only the first report is passed on.
    s.run_script(fixture::actions(source), s.root());
    auto errs = fixture::errors(s);
    if (!errs.empty())
        return base::Error{errs.front(), 0};
    return {};
}

// The script that attaches the clip already sets its `_x`, so the instance has to exist as soon as
// attachMovie returns. The later tick moves it to frame 2 although the main timeline is stopped.
TEST(PlayerAttach, FreshClipAboveEveryTimelineDepthAtFrameOnePlaying) {
    auto s = start(attach_movie());
    ASSERT_FALSE(run(*s, "_root.attachMovie(\"plate\", \"cell2\", 0); cell2._x = 30;").is_error());
    EXPECT_EQ(number(*s, "_root.cell2._currentframe"), 1);
    EXPECT_EQ(number(*s, "_root.cell2._x"), 30);
    // Timeline depth 100 draws below script depth 0.
    EXPECT_EQ(drawn(*s), (std::vector<uint16_t>{1, 1}));
    ASSERT_FALSE(run(*s, "_root.attachMovie(\"sight\", \"cursor\", 1);").is_error());
    EXPECT_EQ(drawn(*s), (std::vector<uint16_t>{1, 1, 2}));
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root.cell2._currentframe"), 2);
}

TEST(PlayerAttach, ReplacesTheHolderOfItsDepthAndSurvivesJumps) {
    auto s = start(attach_movie());
    ASSERT_FALSE(run(*s, "_root.attachMovie(\"sight\", \"cursor\", 1);").is_error());
    // The id tells a new instance from an old one; the name and the depth are the same for both.
    const uint32_t first = id_of(*s, "_root.cursor");
    ASSERT_FALSE(run(*s, "_root.attachMovie(\"sight\", \"cursor\", 1);").is_error());
    const uint32_t second = id_of(*s, "_root.cursor");
    EXPECT_NE(first, second);
    EXPECT_EQ(s->instance(first), nullptr);
    EXPECT_EQ(drawn(*s), (std::vector<uint16_t>{1, 2})); // one sight, not two
    // A jump rebuilds what the timeline placed. An unchanged id shows that the attached clip was
    // left alone, and not removed and made again.
    ASSERT_FALSE(run(*s, "gotoAndStop(3); gotoAndStop(1);").is_error());
    EXPECT_EQ(id_of(*s, "_root.cursor"), second);
}

// Both scripts append to the same variable, so the text records their order: "AF1" means the
// attaching script finished first, while a first frame run at once would give "F1A". No tick is
// needed in between.
TEST(PlayerAttach, FirstFrameScriptRunsAfterTheAttachingScript) {
    auto s = start(attach_movie());
    ASSERT_FALSE(
        run(*s, "_root.attachMovie(\"plate\", \"cell2\", 0); log = log + \"A\";").is_error());
    EXPECT_EQ(text(*s, "_root.log"), "AF1");
}

// An unknown export name and a depth out of range are each reported, and neither leaves a clip
// behind: only the shape of the main timeline is drawn.
TEST(PlayerAttach, BadAttachmentsAreScriptErrors) {
    auto s = start(attach_movie());
    EXPECT_TRUE(run(*s, "_root.attachMovie(\"nothing\", \"x\", 0);").is_error());
    EXPECT_TRUE(run(*s, "_root.attachMovie(\"plate\", \"x\", 9999999);").is_error());
    EXPECT_EQ(drawn(*s), (std::vector<uint16_t>{1}));
}

TEST(PlayerRemove, AScriptRemovingItsOwnParentRunsToItsEnd) {
    // Character 13 is attached as `cell2` and holds character 12 as `cell`. The script in frame 2
    // of `cell` removes `cell2`, and with it the clip that it is running in.
    MovieBuilder b = attach_movie();
    // The plate's shatter end: remove the flight clip holding it, then call the tally.
    b.definitions.push_back(
        sprite(12, {{script("stop();")},
                    {script("removeMovieClip(\"_root.cell2\"); _root.after = 1; "
                            "_root.gotoAndStop(3);")}}));
    b.definitions.push_back(sprite(13, {{place(1, 12, 0, 0, "cell")}, {}}));
    b.exports.push_back({13, "flight"});
    // Replaces the empty frame 3, so that `tally` shows that the jump made after the removal still
    // ran its target's script.
    b.frames[2] = {script("tally = 1;")};
    auto s = start(b);
    ASSERT_FALSE(run(*s, "_root.attachMovie(\"flight\", \"cell2\", 0);").is_error());
    // The plate's own frame 1 script (stop) ran after the attaching script; now hit it.
    ASSERT_FALSE(run(*s, "cell2.cell.play();").is_error());
    // play() only sets the clip going; its playhead moves with the tick below.
    EXPECT_EQ(number(*s, "_root.cell2.cell._currentframe"), 1);
    s->frame_tick();
    // An id of 0 means that there is no such instance.
    EXPECT_EQ(id_of(*s, "_root.cell2"), 0u);
    EXPECT_EQ(number(*s, "_root.after"), 1);
    EXPECT_EQ(number(*s, "_root._currentframe"), 3);
    EXPECT_EQ(number(*s, "_root.tally"), 1);
    EXPECT_EQ(drawn(*s), (std::vector<uint16_t>{1}));
    EXPECT_TRUE(errors(*s).empty());
}

TEST(PlayerRemove, ScriptsOfARemovedClipNoLongerRun) {
    // Frame 2 of the clip holds two scripts, and the first removes the clip. That one still runs
    // to its end and sets `missed`, but the second, already due in the same frame, has to be
    // dropped.
    MovieBuilder b;
    // The miss test removes its own clip; the flight step after it in the same frame must not run.
    b.definitions = {sprite(10, {{},
                                 {script("removeMovieClip(\"_root.f\"); _root.missed = 1;"),
                                  script("_root.stepped = 1;")}})};
    b.exports = {{10, "flight"}};
    b.frames = {{script("stop(); _root.attachMovie(\"flight\", \"f\", 0);")}};
    auto s = start(b);
    s->frame_tick();
    EXPECT_EQ(number(*s, "_root.missed"), 1);
    // A variable that was never set reads as empty text.
    EXPECT_EQ(text(*s, "_root.stepped"), "");
}

} // namespace
