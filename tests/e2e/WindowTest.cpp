// The game's one window: its title, size and fixed frame, the start screen
// after the title, and the same on a display scaled by two.

#include "InstalledGame.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e_window = InstalledGame;

TEST_F(e2e_window, OneFixedWindowTitledDavizoByZorizeWith398SquareClientArea) {
    start_server();
    auto game = launch(m_game.string(), "window");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    // Once the title plays, the game has made every window it makes at start.
    Replay title;
    EXPECT_LE(wait_for_match(*window, title.upcoming(40), 5s), kMatchTolerance) << "the title";
    EXPECT_EQ(m_server->windows_named(kCaption).size(), 1u);
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 398);
    EXPECT_EQ(geometry->height, 398);
    EXPECT_EQ(geometry->x, 192) << "no window manager: the client area sits where the frame would";
    EXPECT_EQ(geometry->y, 114);
    // Not resizable: the window asks for exactly its size as both minimum and maximum.
    SizeHints const hints = m_server->size_hints(*window);
    EXPECT_EQ(hints.min, (std::pair{398, 398}));
    EXPECT_EQ(hints.max, (std::pair{398, 398}));
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

TEST_F(e2e_window, F11PutsTheWindowOnTheWholeScreenAndBack) {
    start_server();
    auto game = launch(m_game.string(), "f11");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(300ms);
    auto size_of = [&] {
        auto geometry = m_server->geometry(*window);
        return geometry ? std::pair{geometry->width, geometry->height} : std::pair{0, 0};
    };
    ASSERT_TRUE(m_server->xdotool({"key", "F11"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(size_of(), (std::pair{1280, 1024})) << "the test server's screen";
    ASSERT_TRUE(m_server->xdotool({"key", "F11"}));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(size_of(), (std::pair{398, 398})) << "the fixed window again";
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 192) << "where the description puts it";
    EXPECT_EQ(m_server->size_hints(*window).max, (std::pair{398, 398}));
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

TEST_F(e2e_window, ShowsTheStartScreenAfterFourSeconds) {
    start_server();
    auto game = launch(m_game.string(), "start-screen");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    auto const shown = support::Clock::now();
    Replay start;
    start.until_frame(76);
    // The start button's arrow loops: any of its phases will do.
    auto const phases = start.upcoming(60);
    // Judged below on the window as it is four seconds on, or as soon as
    // it shows the start screen before that.
    wait_for_match(
        *window, phases,
        std::chrono::duration_cast<std::chrono::milliseconds>(shown + 4s - support::Clock::now()));
    auto shot = m_server->capture(*window);
    ASSERT_TRUE(shot);

    Replay title;
    title.until_frame(40);
    EXPECT_GT(differing_pixels(*shot, title.upcoming(1).front()), 1000)
        << "the title sequence is over";
    int best = 398 * 398;
    for (const auto& picture : phases)
        best = std::min(best, differing_pixels(*shot, picture));
    EXPECT_LE(best, kMatchTolerance);
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

TEST_F(e2e_window, OnADisplayScaledByTwoTheWindowAndItsDrawingScale) {
    start_server();
    ASSERT_TRUE(m_server->set_resources("Xft.dpi:\t192\n"));
    auto game = launch(m_game.string(), "scaled");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    // Crisp: the player's own picture at twice the pixels, not a stretched one.
    Replay start;
    start.until_frame(76);
    EXPECT_LE(wait_for_match(*window, start.upcoming(60, 2), 10s), 4 * kMatchTolerance);
    // The window as it has settled, drawing the start screen.
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 796);
    EXPECT_EQ(geometry->height, 796);
    EXPECT_EQ(m_server->size_hints(*window).max, (std::pair{796, 796}));
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

} // namespace
} // namespace e2e
