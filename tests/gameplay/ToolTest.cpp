// The davizo-headless program itself: arguments, movie loading, exit status.

#include "GameSession.h"
#include "tools/davizo-headless/Runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

struct Result {
    // Stays -1 when there is no normal exit to report, a value no exit status can take.
    int status = -1;
    std::string out;
    std::string err;
};

// The process id keeps test processes running side by side apart. Calls within one process share
// the directory, so each run of the tool overwrites the previous in.txt, out.txt and err.txt.
std::filesystem::path scratch() {
    auto dir = std::filesystem::temp_directory_path() /
               ("davizo-headless-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// comparison in the caller.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the tool with `args`, `input` on standard input.
Result tool(const std::string& args, const std::string& input = "") {
    // Without the variable the program is looked up under the current directory.
    const char* build = std::getenv("DAVIZO_BUILD_DIR");
    const auto dir = scratch();
    // The temporary stream is closed at the end of this statement, so the input is on disk before
    // the command starts.
    std::ofstream(dir / "in.txt") << input;
    // The shell splits the arguments at spaces, which is how one string can carry an option and
    // its value.
    const std::string command = std::string(build ? build : ".") + "/bin/davizo-headless " + args +
                                " < " + (dir / "in.txt").string() + " > " +
                                (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
    // The return value is a wait status, not an exit code, and has to be unpacked with the wait
    // macros.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
}

TEST(GameplayTool, PlaysTheEmbeddedMovieFromStandardInputOrAScriptFile) {
    REQUIRE_MOVIE();
    Result r = tool("", "tick\nget _root._currentframe\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "_root._currentframe = number 2\n");
    // The second run gets empty standard input, so its output can come only from the script file.
    // Three ticks from frame 1 lead to frame 4.
    const auto script = scratch() / "script.txt";
    std::ofstream(script) << "tick 3\nget _root._currentframe\n";
    r = tool("--script " + script.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "_root._currentframe = number 4\n");
}

TEST(GameplayTool, TheSameSeedAndScriptGiveTheSameRun) {
    REQUIRE_MOVIE();
    // The script passes the title, starts a five-plate game and reads the plate's column before
    // and after the first miss, so the output depends on the seed.
    const std::string game =
        "tick 75\nclick 372.45 319.5\nclick 250 140\ntext 5\nclick 440.85 249.35\n"
        "get _root.cell2._x\nuntil _root.p1 == 1\nget _root.cell2._x\nstate\n";
    Result a = tool("--seed 12345", game), b = tool("--seed 12345", game);
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    int differ = 0;
    // One of the five seeds may happen to give the same output as 12345, hence at least 4
    // differences rather than 5.
    for (int seed = 1; seed <= 5; ++seed)
        differ += tool("--seed " + std::to_string(seed), game).out != a.out;
    EXPECT_GE(differ, 4);
}

TEST(GameplayTool, BadArgumentsAndMoviesEndWithStatusOneAndAReason) {
    const auto dir = scratch();
    // The signature and version byte are those of an uncompressed SWF file, but the rest is not.
    // The escape ends at the g, which is no hexadecimal digit.
    std::ofstream(dir / "damaged.swf") << "FWS\x06garbage that is no movie";
    const struct {
        std::string args;
        const char* error;
    } cases[] = {
        {"--seed x", "error: bad seed \"x\""},
        {"--seed", "error: --seed needs a value"},
        {"--frobnicate", "error: unknown argument \"--frobnicate\""},
        {"--movie " + (dir / "missing.swf").string(), "error: cannot open the movie"},
        {"--movie " + (dir / "damaged.swf").string(), "error: the movie does not load"},
        {"--script " + (dir / "missing.txt").string(), "error: cannot open the script"},
        // Refused unread, not read until memory runs out.
        {"--movie /dev/zero", "error: the movie /dev/zero is larger than 64 MiB"},
        {"--script " + dir.string(), "error: cannot read the script"},
    };
    for (const auto& c : cases) {
        Result r = tool(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        // Searching backwards from position 0 can match only at the start, so the message may go
        // on after the expected text.
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << c.args << ": " << r.err;
    }
}

TEST(GameplayTool, ShotWritesAPictureOrSaysDrawingIsMissing) {
    REQUIRE_MOVIE();
    const auto png = scratch() / "shot.png";
    // A picture left from an earlier run must not pass for the one written now.
    std::filesystem::remove(png);
    Result r = tool("", "tick 75\nshot " + png.string() + " 200 120\n");
    if (r.status != 0) {
        EXPECT_EQ(r.err, "error: 2: drawing is not available in this build\n");
        return;
    }
    const std::string bytes = slurp(png);
    // The last field read below ends at byte 23, so the length is asserted before any indexing.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // The header's width and height, big-endian at bytes 16 and 20.
    auto be32 = [&](std::size_t at) {
        // The casts prevent sign extension: the width 200 ends in byte 0xC8, which a signed char
        // would widen to -56 and so spoil the other bits.
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 200u);
    EXPECT_EQ(be32(20), 120u);
}

TEST(GameplayTool, AFailingCommandStopsTheRunWithItsLine) {
    REQUIRE_MOVIE();
    Result r = tool("", "tick\nget _root._currentframe\nwobble\nget _root._currentframe\n");
    EXPECT_EQ(r.status, 1);
    // Output from before the failure is kept, and the get after the bad line adds nothing.
    EXPECT_EQ(r.out, "_root._currentframe = number 2\n");
    EXPECT_EQ(r.err, "error: 3: unknown command \"wobble\"\n");
}

TEST(GameplayTool, AScriptLineTooLongToReadIsAnErrorNotTheEndOfTheScript) {
    REQUIRE_MOVIE();
    // The line past the limit, then a command that would fail: neither may
    // be skipped in silence.
    Result r =
        tool("", "tick\nget " + std::string(headless::kMaxLineBytes + 1, 'x') + "\nwobble\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: 2: the line is longer than 1 MiB\n");
    // A line of exactly the limit is read and runs.
    r = tool("", "get " + std::string(headless::kMaxLineBytes - 4, 'x') + "\n");
    // "get " takes 4 bytes, so the name is 4 bytes short of the limit and the newline is not
    // counted. The message is cut to keep a failure from printing a megabyte.
    EXPECT_EQ(r.status, 0) << r.err.substr(0, 200);
    EXPECT_EQ(r.out.size(), headless::kMaxLineBytes + std::string(" = undefined\n").size() - 4);
}

TEST(GameplayTool, AMovieFilePastTheLimitIsRefusedUnread) {
    const auto big = scratch() / "big.swf";
    {
        // The inner block closes the file, and so flushes it, before the tool opens it.
        std::ofstream out(big, std::ios::binary);
        // Seeking to offset kMaxMovieBytes and writing one byte makes the size kMaxMovieBytes + 1
        // without writing the bytes before it.
        out.seekp(static_cast<std::streamoff>(headless::kMaxMovieBytes));
        out.put('\0'); // one byte past the limit, the rest a hole
    }
    Result r = tool("--movie " + big.string(), "tick\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("error: the movie " + big.string() + " is larger than 64 MiB", 0), 0u)
        << r.err;
    std::filesystem::remove(big);
}

} // namespace
