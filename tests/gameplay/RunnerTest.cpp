// The headless runner's contract: commands, output formats, exit status.

#include "GameSession.h"

#include <sstream>

namespace {

// What one script produced: the runner's exit status and the text written to its two streams.
struct Outcome {
    int status;
    std::string out, err;
};

// Builds a new runner for each script, so no movie state passes from one to the next, and uses
// string streams so that tests can compare the output exactly.
Outcome run_script(const std::string& script, uint64_t seed = 1) {
    headless::Runner runner(gameplay::embedded_movie(), headless::RunnerOptions{seed, {}});
    std::istringstream in(script);
    std::ostringstream out, err;
    int status = runner.run(in, out, err);
    return {status, out.str(), err.str()};
}

// From frame 1, 75 ticks reach frame 76. A path that names nothing prints undefined or none and is
// no error, so the status stays 0. Before a game the state line has no p, p1 or col, and its
// cursor and plate are null.
TEST(GameplayRunner, CommentsBlankLinesAndOutputFormats) {
    REQUIRE_MOVIE();
    Outcome o =
        run_script("# a comment\n\n  tick 75   # to the start screen\nget _root._currentframe\n"
                   "get _root\nget _root.nothing\nbounds _root.nothing\nstate\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "_root._currentframe = number 76\n"
                     "_root = movieclip _root\n"
                     "_root.nothing = undefined\n"
                     "_root.nothing bounds none\n"
                     "{\"frame\":76,\"playing\":false,\"pointerHidden\":false,\"cursor\":null,"
                     "\"plate\":null}\n");
    EXPECT_EQ(o.err, "");
}

TEST(GameplayRunner, StateAndStringsDuringAGame) {
    REQUIRE_MOVIE();
    gameplay::GameSession game(9);
    game.to_prompt();
    // The text command takes the rest of its line literally, so # starts no comment here; get then
    // escapes the quotes and the backslash.
    game.run("click 250 140\ntext say \"hi\" \\ #not a comment");
    EXPECT_EQ(game.run("get _root.col"),
              "_root.col = string \"say \\\"hi\\\" \\\\ #not a comment\"\n");
    game.confirm("1");
    // Tick 3 comes before the first flight step, so the plate is still at full scale.
    game.run("tick 3\npointer 300 200");
    // Cutting the prefix leaves the number and its newline, which the size() - 1 below removes.
    const std::string column =
        game.run("get _root.cell2._x").substr(std::string("_root.cell2._x = number ").size());
    EXPECT_EQ(game.run("state"),
              "{\"frame\":78,\"playing\":false,\"p\":0,\"p1\":0,\"col\":\"1\","
              "\"pointerHidden\":true,\"cursor\":{\"x\":300,\"y\":200},\"plate\":{\"x\":" +
                  column.substr(0, column.size() - 1) +
                  ",\"y\":500,\"xscale\":100,\"frame\":1}}\n");
}

// The number in a message is the script's line, counted from 1. A missing argument is read as an
// empty one, so "pointer 1" complains of y. The limit is 20 x 86400 = 1728000 ticks, which makes
// 1728001 the smallest count refused.
TEST(GameplayRunner, FailingCommandsPrintTheirLineAndEndWithStatusOne) {
    REQUIRE_MOVIE();
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"tick\nfly away\ntick", "error: 2: unknown command \"fly\"\n"},
        {"tick x", "error: 1: bad tick count: \"x\"\n"},
        {"tick -1", "error: 1: bad tick count: \"-1\" (a whole number is needed)\n"},
        {"pointer 1", "error: 1: bad y: \"\"\n"},
        {"click-on _root.cell2", "error: 1: there is no instance _root.cell2\n"},
        {"key Ctrl+Z", "error: 1: unknown key \"Ctrl+Z\"\n"},
        {"until _root._currentframe == 80 max 10",
         "error: 1: until: _root._currentframe == ... did not hold within 10 ticks\n"},
        {"until _root.p ~ 3", "error: 1: bad comparison \"~\"\n"},
        {"shot out.png", "error: 1: drawing is not available in this build\n"},
        {"state now", "error: 1: unexpected \"now\"\n"},
        // A day of play at 20 ticks a second is the most a count may ask.
        {"tick 1728001",
         "error: 1: tick count 1728001 is more than a day of play (1728000 ticks)\n"},
        {"until _root.p == 1 max 99999999999",
         "error: 1: max 99999999999 is more than a day of play (1728000 ticks)\n"},
    };
    for (const auto& c : cases) {
        Outcome o = run_script(c.script);
        EXPECT_EQ(o.status, 1) << c.script;
        EXPECT_EQ(o.err, c.error) << c.script;
    }
}

// The condition is tested before any tick, so one that already holds reports 0 ticks.
TEST(GameplayRunner, UntilCountsTicksAndComparesText) {
    REQUIRE_MOVIE();
    Outcome o = run_script("until _root._currentframe >= 76\nuntil _root._currentframe == 76\n"
                           "until _root._name == \"\"\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "until: 75 ticks\nuntil: 0 ticks\nuntil: 0 ticks\n");
}

} // namespace
