// The game's own scripts, written here as the game runs them: they compile,
// to the actions the player is built to run, and their bytes survive the
// movie writer and reader unchanged.

#include "ActionListing.h"

#include "script/Compile.h"
#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using script_test::compiled_listing;

// Holds ten scripts as constants and follows them through the compiler. Eight are compared with a
// full action listing in the parameterized suite; the flight step and the rating have tests of
// their own, for the ends of a long listing and for the bytes of the texts. The round trip then
// takes all ten through swf::write_actions and swf::read_actions, and a last test compiles the
// script files found in the source tree. Changing a script here means changing its expected
// listing too.
struct GameScript {
    // Labels failures, and serves as the file name in error messages of the round trip.
    const char* name;
    const char* source;
};

constexpr GameScript kFrame77{"frame77", "stop(); p = 0; p1 = 0;"};
// The six-argument form of startDrag. The source has one true, for the lock, but the listing
// pushes two: the other tells the player that a bounding rectangle follows on the stack.
constexpr GameScript kCrosshair{"frame78_crosshair", R"(Mouse.hide();
_root.attachMovie("cursor1", "cursor", 1);
startDrag("cursor", true, 0, 50, 550, 380);
)"};
constexpr GameScript kPlate{"frame78_plate", R"(_root.attachMovie("cell1", "cell2", 0);
cell2._x = random(480);
cell2._y = 500;
stop();
)"};
// Covers both branches of an if with an else, and both frame jumps: gotoAndStop(80) becomes
// GotoFrame 79 alone, while gotoAndPlay(78) becomes GotoFrame 77 followed by Play.
constexpr GameScript kTally{"frame79", R"(num = p + p1;
if (num == col) {
    gotoAndStop(80);
} else {
    gotoAndPlay(78);
}
)"};
// The byte test expects the three texts in the order they stand here.
constexpr GameScript kRating{"frame80", R"(stop();
k = col / 3;
if (p > k && p < 2 * k) {
    result = "нормально, чувак...";
}
if (p < k) {
    result = "хреново с меткостью";
}
if (p > 2 * k) {
    result = "отлично!";
}
)"};
// The two ifs run one after the other. With col at 150 the first replaces it by the text, and the
// second then tests that text, which is not greater than 0, so the frame stays.
constexpr GameScript kConfirm{"confirm_button", R"(if (!(col > 0) || col > 100) {
    col = "wrong number";
}
if (col > 0 && !(col > 100)) {
    nextFrame();
}
)"};
// The two branches change the scales in opposite order, so their listings differ there too. When
// the two _x values are equal neither branch runs, and only the final jump is left.
constexpr GameScript kFlightStep{"flight_step", R"(// One step of the plate's flight.
if (_root.cell2._x < _root.center._x) {
    cell._x = (cell._x + _root.center._x) / 1.8;
    cell._y = (cell._y - _root.center._y) / 1.2;
    _xscale = _xscale - 3;
    _yscale = _yscale - 3;
}
if (_root.cell2._x > _root.center._x) {
    cell._x = (cell._x - _root.center._x) / 1.8;
    cell._y = (cell._y - _root.center._y) / 1.2;
    _yscale = _yscale - 3;
    _xscale = _xscale - 3;
}
gotoAndPlay(4);
)"};
// _root.gotoAndPlay(79) is a method call on an object, so its argument stays 79 in the listing.
// Only the plain gotoAndPlay is turned into a frame action counted from 0.
constexpr GameScript kFlightMiss{"flight_miss", R"(if (_xscale < 0) {
    removeMovieClip("_root.cell2");
    _root.p1 = _root.p1 + 1;
    _root.gotoAndPlay(79);
}
)"};
constexpr GameScript kPlateButton{"plate_button", "_root.p = _root.p + 1;\ngotoAndPlay(2);\n"};
constexpr GameScript kShattered{"plate_shattered",
                                "removeMovieClip(\"_root.cell2\");\n_root.gotoAndPlay(79);\n"};
// The round trip walks this list, so a script added above is covered there only once it is named
// here.
constexpr GameScript kAll[] = {kFrame77, kCrosshair,  kPlate,      kTally,       kRating,
                               kConfirm, kFlightStep, kFlightMiss, kPlateButton, kShattered};

struct Expected {
    GameScript script;
    // Actions in order, joined by "; ". A label such as L1: stands before the action a branch
    // lands on; at the very end, with nothing after it, it marks a jump past the last action.
    const char* actions;
};

// Prints the name alone, which keeps the long sources out of the test output.
void PrintTo(const Expected& e, std::ostream* out) {
    *out << e.script.name;
}

class ScriptGameScripts : public testing::TestWithParam<Expected> {};

TEST_P(ScriptGameScripts, CompileToTheActionsThePlayerRuns) {
    EXPECT_EQ(compiled_listing(GetParam().script.source), GetParam().actions)
        << GetParam().script.name;
}

// The player is a stack machine, so operands come before their action. A method call pushes its
// arguments last to first, then their count, the object and the method name; Pop drops the unused
// result. An if negates its condition and jumps over the body when that gives true. For || and &&
// the left value is duplicated: in kConfirm with col at 0, !(col > 0) is true, so If L1 skips the
// right side and leaves that true as the result. Otherwise Pop removes it and the right side takes
// its place.
INSTANTIATE_TEST_SUITE_P(
    Game, ScriptGameScripts,
    testing::Values(
        Expected{kFrame77,
                 R"(Stop; Push "p"; Push 0; SetVariable; Push "p1"; Push 0; SetVariable)"},
        Expected{
            kCrosshair,
            R"(Push 0; Push "Mouse"; GetVariable; Push "hide"; CallMethod; Pop; )"
            R"(Push 1; Push "cursor"; Push "cursor1"; Push 3; Push "_root"; GetVariable; Push "attachMovie"; CallMethod; Pop; )"
            R"(Push 0; Push 50; Push 550; Push 380; Push true; Push true; Push "cursor"; StartDrag)"},
        Expected{
            kPlate,
            R"(Push 0; Push "cell2"; Push "cell1"; Push 3; Push "_root"; GetVariable; Push "attachMovie"; CallMethod; Pop; )"
            R"(Push "cell2"; GetVariable; Push "_x"; Push 480; RandomNumber; SetMember; )"
            R"(Push "cell2"; GetVariable; Push "_y"; Push 500; SetMember; Stop)"},
        Expected{kTally,
                 R"(Push "num"; Push "p"; GetVariable; Push "p1"; GetVariable; Add2; SetVariable; )"
                 R"(Push "num"; GetVariable; Push "col"; GetVariable; Equals2; Not; If L1; )"
                 R"(GotoFrame 79; Jump L2; L1: GotoFrame 77; Play; L2:)"},
        Expected{
            kConfirm,
            R"(Push "col"; GetVariable; Push 0; Greater; Not; PushDuplicate; If L1; Pop; )"
            R"(Push "col"; GetVariable; Push 100; Greater; L1: Not; If L2; )"
            R"(Push "col"; Push "wrong number"; SetVariable; )"
            R"(L2: Push "col"; GetVariable; Push 0; Greater; PushDuplicate; Not; If L3; Pop; )"
            R"(Push "col"; GetVariable; Push 100; Greater; Not; L3: Not; If L4; NextFrame; L4:)"},
        Expected{
            kFlightMiss,
            R"(Push ""; Push 2; GetProperty; Push 0; Less2; Not; If L1; )"
            R"(Push "_root.cell2"; RemoveSprite; )"
            R"(Push "_root"; GetVariable; Push "p1"; Push "_root"; GetVariable; Push "p1"; GetMember; Push 1; Add2; SetMember; )"
            R"(Push 79; Push 1; Push "_root"; GetVariable; Push "gotoAndPlay"; CallMethod; Pop; L1:)"},
        Expected{
            kPlateButton,
            R"(Push "_root"; GetVariable; Push "p"; Push "_root"; GetVariable; Push "p"; GetMember; Push 1; Add2; SetMember; )"
            R"(GotoFrame 1; Play)"},
        Expected{
            kShattered,
            R"(Push "_root.cell2"; RemoveSprite; )"
            R"(Push 79; Push 1; Push "_root"; GetVariable; Push "gotoAndPlay"; CallMethod; Pop)"}));

TEST(ScriptGameScriptsFlight, TheFlightStepMovesTheCellAndShrinksTheClip) {
    // Runs up to L1:, where the second if begins. Scales are read and written as numbered
    // properties, 2 for _xscale and 3 for _yscale, while cell._x goes through GetMember and
    // SetMember. The word double sets 1.8 and 1.2 apart from whole numbers such as 3.
    const std::string left_branch =
        R"(Push "_root"; GetVariable; Push "cell2"; GetMember; Push "_x"; GetMember; )"
        R"(Push "_root"; GetVariable; Push "center"; GetMember; Push "_x"; GetMember; Less2; Not; If L1; )"
        R"(Push "cell"; GetVariable; Push "_x"; Push "cell"; GetVariable; Push "_x"; GetMember; )"
        R"(Push "_root"; GetVariable; Push "center"; GetMember; Push "_x"; GetMember; Add2; Push 1.8 double; Divide; SetMember; )"
        R"(Push "cell"; GetVariable; Push "_y"; Push "cell"; GetVariable; Push "_y"; GetMember; )"
        R"(Push "_root"; GetVariable; Push "center"; GetMember; Push "_y"; GetMember; Subtract; Push 1.2 double; Divide; SetMember; )"
        R"(Push ""; Push 2; Push ""; Push 2; GetProperty; Push 3; Subtract; SetProperty; )"
        R"(Push ""; Push 3; Push ""; Push 3; GetProperty; Push 3; Subtract; SetProperty; L1: )";
    const std::string listing = compiled_listing(kFlightStep.source);
    // substr shortens the count when the listing is too short, so that case fails as a plain
    // mismatch instead of throwing.
    EXPECT_EQ(listing.substr(0, left_branch.size()), left_branch);
    // L2 is where the second if lands when its condition is false, so the jump to frame 4, stored
    // as 3, runs whichever branch was taken.
    EXPECT_TRUE(listing.ends_with("L2: GotoFrame 3; Play")) << listing;
}

TEST(ScriptGameScriptsRating, RatingTextsPassThroughByteExact) {
    auto result = script::compile(kRating.source, "frame80.as");
    ASSERT_FALSE(result.is_error()) << result.error().reason;
    std::vector<std::string> texts;
    for (const swf::Action& a : result.value())
        if (auto* push = std::get_if<swf::action_payload::Push>(&a.payload))
            for (const swf::PushValue& v : push->values)
                if (v.type == swf::PushValue::Type::String && v.text.size() > 8)
                    texts.push_back(v.text);
    // Spelled as bytes, so the expectation does not depend on how the compiler reads Cyrillic in
    // this source.
    const std::vector<std::string> expected = {
        "\xd0\xbd\xd0\xbe\xd1\x80\xd0\xbc\xd0\xb0\xd0\xbb\xd1\x8c\xd0\xbd\xd0\xbe, "
        "\xd1\x87\xd1\x83\xd0\xb2\xd0\xb0\xd0\xba...",
        "\xd1\x85\xd1\x80\xd0\xb5\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xbe \xd1\x81 "
        "\xd0\xbc\xd0\xb5\xd1\x82\xd0\xba\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c\xd1\x8e",
        "\xd0\xbe\xd1\x82\xd0\xbb\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe!",
    };
    EXPECT_EQ(texts, expected);
}

TEST(ScriptGameScriptsRoundTrip, CompiledBytesSurviveWriteAndRead) {
    for (const GameScript& script : kAll) {
        SCOPED_TRACE(script.name);
        auto compiled = script::compile(script.source, script.name);
        ASSERT_FALSE(compiled.is_error()) << compiled.error().reason;
        // Kept for the last check, which writes the actions again after reading them.
        const std::vector<uint8_t> bytes = swf::write_actions(compiled.value());
        auto read = swf::read_actions(bytes);
        ASSERT_FALSE(read.is_error()) << read.error().describe();
        EXPECT_EQ(read.value(), compiled.value());
        // Equal actions alone would not show that the writer gives the same bytes for what the
        // reader returns.
        EXPECT_EQ(swf::write_actions(read.value()), bytes);
    }
}

// The scripts the movie is actually built from, wherever the game keeps them.
TEST(ScriptGameScriptsFromTree, EveryGameScriptFileCompiles) {
    const char* source_dir = DAVIZO_SOURCE_DIR;
    const std::filesystem::path dir = std::filesystem::path(source_dir) / "game" / "scripts";
    // Skips, rather than fails, in a checkout without the game's scripts.
    if (!std::filesystem::is_directory(dir))
        GTEST_SKIP() << "no " << dir;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".as")
            continue;
        // Binary mode keeps line ends as they are on disk, so error offsets match the file on
        // platforms that translate them.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto result = script::compile(text.str(), entry.path().filename().string());
        EXPECT_FALSE(result.is_error()) << result.error().reason;
        // value() may be read only after success; a failed file is already recorded above and the
        // loop goes on to the next.
        if (!result.is_error()) {
            EXPECT_FALSE(result.value().empty()) << entry.path();
        }
        ++count;
    }
    // Without this, a directory holding no .as files would pass with nothing compiled.
    EXPECT_GT(count, 0);
}

} // namespace
