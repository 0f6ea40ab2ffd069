// The installed game's command line: help and version on standard output,
// a refused option with one line on standard error and no window, and
// --scale for a larger window drawn at its size.

#include "InstalledGame.h"

#include <cmath>
#include <limits>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
using support::Process;
using support::run;
using support::RunResult;

using e2e_command_line = InstalledGame;

TEST_F(e2e_command_line, HelpAndVersionGoToStandardOutputWithStatusZero) {
    RunResult const help = run({m_game.string(), "--help"}, {{"DISPLAY", ""}});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.output.rfind("Usage: davizo [OPTION]...\n", 0), 0u) << help.output;
    RunResult const version = run({m_game.string(), "--version"}, {{"DISPLAY", ""}});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output.rfind("davizo ", 0), 0u) << version.output;
}

TEST_F(e2e_command_line, UnknownOptionAndBadScaleEndWithTwoAndOneLineBeforeAnyWindow) {
    start_server();
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"--full-screen"}, "davizo: unknown option '--full-screen' (see 'davizo --help')\n"},
        {{"--scale", "0"}, "davizo: invalid scale '0': a whole number from 1 to 8 is expected\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<std::string> arguments{m_game.string()};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        auto game = Process::start(arguments, {{"DISPLAY", m_server->display()}},
                                   (installation().prefix / "refused").string());
        ASSERT_TRUE(game);
        EXPECT_EQ(game->wait_for_exit(10s), 2);
        EXPECT_EQ(game->standard_error(), c.message);
        EXPECT_TRUE(m_server->windows_named(kCaption).empty());
    }
}

TEST_F(e2e_command_line, ScaleTwoMakesTheWindowTwiceAsLargeAndDrawsTheMovieAtThatSize) {
    start_server();
    auto game = Process::start({m_game.string(), "--scale", "2"},
                               {{"DISPLAY", m_server->display()}, {"WAYLAND_DISPLAY", ""}},
                               (installation().prefix / "scale2").string());
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    // Crisp: the player's own picture at twice the pixels, as on a desktop scaled by 2.
    Replay replay;
    replay.until_frame(76);
    EXPECT_LE(wait_for_match(*window, replay.upcoming(60, 2), 10s), 4 * kMatchTolerance)
        << "the start screen";
    // The window as it has settled, drawing the start screen.
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 796);
    EXPECT_EQ(geometry->height, 796);
    EXPECT_EQ(geometry->x, 192) << "the frame stays where the description puts it";
    EXPECT_EQ(m_server->size_hints(*window).max, (std::pair{796, 796}));
    // The pointer meets the picture where it shows it: the start arrow leads to the prompt.
    WindowPoint const start = window_point(385, 320);
    click(*window, {start.x * 2, start.y * 2});
    replay.click(start.x, start.y);
    EXPECT_LE(wait_for_match(*window, replay.upcoming(60, 2), 5s), 4 * kMatchTolerance)
        << "the prompt screen";
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

TEST_F(e2e_command_line, FullscreenFillsTheScreenDrawnAtItsSizeWithThePointerMapped) {
    start_server("1920x1080x24");
    auto game = Process::start({m_game.string(), "--fullscreen"},
                               {{"DISPLAY", m_server->display()}, {"WAYLAND_DISPLAY", ""}},
                               (installation().prefix / "fullscreen").string());
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(500ms);
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 1920);
    EXPECT_EQ(geometry->height, 1080);
    // The client area at the screen's height: 1080 of its pixels across.
    expect_fullscreen_reaches_the_prompt([&] { return m_server->capture(*window); },
                                         [&](WindowPoint at) { click(*window, at); }, 1920, 1080,
                                         kMatchTolerance);
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

} // namespace
} // namespace e2e
