// The command line as a user types it: what is accepted, what each request
// prints, and the one-line refusals (exit status 2) for everything else.

#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hosttest {
namespace {

// The arguments are views, so the text behind them must outlive the call; the tables below use
// string literals, which do.
base::Result<host::Options> parse(std::vector<std::string_view> arguments) {
    return host::parse_command_line(arguments);
}

// The table also fixes how options combine. A repeated --scale takes the last value, while of
// --version and --help the first one given wins. A request does not discard the scale: --scale 4
// --help still yields 4.
TEST(CommandLine, AcceptedCommandLines) {
    using host::Request;
    struct Case {
        std::vector<std::string_view> arguments;
        // Request, scale and full screen, in that order; cases that leave out the third value
        // expect its default.
        host::Options expected;
    };
    const Case cases[] = {
        {{}, {Request::Play, 1}},
        {{"--scale", "2"}, {Request::Play, 2}},
        {{"--scale=8"}, {Request::Play, 8}},
        {{"--scale", "1"}, {Request::Play, 1}},
        {{"--scale", "2", "--scale=3"}, {Request::Play, 3}},
        {{"--help"}, {Request::Help, 1}},
        {{"-h"}, {Request::Help, 1}},
        {{"--version"}, {Request::Version, 1}},
        {{"--version", "--help"}, {Request::Version, 1}},
        {{"--scale", "4", "--help"}, {Request::Help, 4}},
        {{"--fullscreen"}, {Request::Play, 1, true}},
        {{"--scale=2", "--fullscreen"}, {Request::Play, 2, true}},
    };
    for (const Case& c : cases) {
        // The joined arguments label a failure, since the cases share the same checks; the empty
        // command line gives an empty label.
        std::string line;
        for (std::string_view a : c.arguments)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        auto options = parse(c.arguments);
        // A refusal holds no options to compare, so the test stops here instead of reading them.
        ASSERT_FALSE(options.is_error()) << options.error().reason;
        EXPECT_EQ(*options, c.expected);
    }
}

// Values are refused whole, not read up to the first bad character: 2x is not taken as 2. The
// twenty-digit number exceeds 64 bits and must be reported like any other bad scale, not wrap into
// the range 1 to 8.
TEST(CommandLine, RefusedCommandLinesNameTheFaultInOneLine) {
    struct Case {
        std::vector<std::string_view> arguments;
        // Index of the argument at fault. For --scale 0 it is 1, the value; for --scale= it is 0,
        // as option and value share one argument. A missing value points at the option itself, so
        // --help --scale gives 1 and shows that parsing goes on after --help.
        std::size_t at;
        std::string reason;
    };
    const Case cases[] = {
        {{"--frobnicate"}, 0, "unknown option '--frobnicate' (see 'davizo --help')"},
        {{"--scale", "2", "-x"}, 2, "unknown option '-x' (see 'davizo --help')"},
        {{"--Scale=2"}, 0, "unknown option '--Scale=2' (see 'davizo --help')"},
        {{"game.swf"}, 0, "unexpected argument 'game.swf' (see 'davizo --help')"},
        {{"--scale"}, 0, "option '--scale' needs a value (see 'davizo --help')"},
        {{"--help", "--scale"}, 1, "option '--scale' needs a value (see 'davizo --help')"},
        {{"--scale", "0"}, 1, "invalid scale '0': a whole number from 1 to 8 is expected"},
        {{"--scale", "9"}, 1, "invalid scale '9': a whole number from 1 to 8 is expected"},
        {{"--scale", "-2"}, 1, "invalid scale '-2': a whole number from 1 to 8 is expected"},
        {{"--scale", "1.5"}, 1, "invalid scale '1.5': a whole number from 1 to 8 is expected"},
        {{"--scale", "2x"}, 1, "invalid scale '2x': a whole number from 1 to 8 is expected"},
        {{"--scale", ""}, 1, "invalid scale '': a whole number from 1 to 8 is expected"},
        {{"--scale="}, 0, "invalid scale '': a whole number from 1 to 8 is expected"},
        {{"--scale=99999999999999999999"},
         0,
         "invalid scale '99999999999999999999': a whole number from 1 to 8 is expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        auto options = parse(c.arguments);
        ASSERT_TRUE(options.is_error());
        EXPECT_EQ(options.error().reason, c.reason);
        // The error's offset counts arguments here, not characters.
        EXPECT_EQ(options.error().offset, c.at) << "the argument at fault";
        EXPECT_EQ(options.error().reason.find('\n'), std::string::npos);
    }
}

// What a user reads: the usage line first, every option the parser knows,
// and the version as "NAME VERSION" on the first line, as GNU programs print it.
TEST(CommandLine, HelpNamesEveryOptionAndVersionLeadsWithNameAndNumber) {
    std::string const help = host::help_text();
    EXPECT_EQ(help.rfind("Usage: davizo [OPTION]...\n", 0), 0u) << help;
    for (const char* option : {"--scale N", "--fullscreen", "-h, --help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(help.back(), '\n');
    // The ways to play, each as the command that starts it.
    auto const ways = help.find("Ways to play:\n");
    // The position is the starting point of the searches below, so the test cannot go on without
    // it.
    ASSERT_NE(ways, std::string::npos) << help;
    // The leading newline and two spaces tie each entry to the start of a line, and searching from
    // the heading keeps text above it from matching.
    for (const char* way :
         {"\n  davizo              in its window", "\n  davizo --scale N    in a window",
          "\n  davizo --fullscreen on the whole screen"})
        EXPECT_NE(help.find(way, ways), std::string::npos) << way;

    std::string const version = host::version_text();
    // The version macro must expand to a string literal, because it is joined to the name at
    // compile time. Comparing the whole first line rules out anything after the number.
    EXPECT_EQ(version.substr(0, version.find('\n')), "davizo " DAVIZO_VERSION);
    EXPECT_NE(version.find("License MIT"), std::string::npos);
}

} // namespace
} // namespace hosttest
