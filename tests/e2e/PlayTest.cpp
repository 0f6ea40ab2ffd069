// A game played with the pointer and the keyboard up to its plate, and
// closing the window at any moment.

#include "InstalledGame.h"

#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e_play = InstalledGame;

TEST_F(e2e_play, ClicksAndTypingStartAGameThatReachesAPlate) {
    start_server();
    auto game = launch(m_game.string(), "play");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    Replay replay;
    ASSERT_NO_FATAL_FAILURE(reach_prompt(*window, replay));

    WindowPoint const field = window_point(250, 140);
    click(*window, field);
    replay.click(field.x, field.y);
    ASSERT_TRUE(m_server->xdotool({"type", "--delay", "50", "1"}));
    replay.type("1");
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance)
        << "the count typed in";

    WindowPoint const confirm = window_point(440, 250);
    click(*window, confirm);
    replay.click(confirm.x, confirm.y);
    // On the play screen the plate flies: the picture keeps changing.
    auto first = m_server->capture(*window);
    std::this_thread::sleep_for(250ms);
    auto later = m_server->capture(*window);
    ASSERT_TRUE(first && later);
    EXPECT_GT(differing_pixels(*first, *later), 50) << "something moves on the play screen";

    // One plate, not hit: the results screen tells of one miss.
    replay.until_frame(80);
    EXPECT_EQ(replay.stage().read("_root.p1").as_number(), 1);
    EXPECT_LE(wait_for_match(*window, replay.upcoming(80), 20s), kMatchTolerance)
        << "the results screen";
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

TEST_F(e2e_play, TheKeyboardAloneStartsAGame) {
    start_server();
    auto game = launch(m_game.string(), "keys");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    Replay replay;
    replay.until_frame(76);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 10s), kMatchTolerance)
        << "the start screen";
    // X key events to the focused window; the replay draws the focus ring too.
    auto press = [&](const char* x_key, stage::EditKey key) {
        ASSERT_TRUE(m_server->xdotool({"key", "--delay", "50", x_key}));
        replay.key(key);
    };
    ASSERT_NO_FATAL_FAILURE(press("Tab", stage::EditKey::Tab));
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance)
        << "the ring round the start arrow";
    ASSERT_NO_FATAL_FAILURE(press("Return", stage::EditKey::Enter));
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance)
        << "the prompt screen";
    ASSERT_NO_FATAL_FAILURE(press("Tab", stage::EditKey::Tab));
    ASSERT_TRUE(m_server->xdotool({"type", "--delay", "50", "1"}));
    replay.type("1");
    ASSERT_NO_FATAL_FAILURE(press("Tab", stage::EditKey::Tab));
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance)
        << "the count typed, the ring round the confirm button";
    // Space comes as a key and as a character: the button takes the key.
    ASSERT_TRUE(m_server->xdotool({"key", "--delay", "50", "space"}));
    replay.key(stage::EditKey::Space);
    replay.type(" ");
    ASSERT_EQ(replay.stage().read("_root._currentframe").as_number(), 78);
    auto first = m_server->capture(*window);
    std::this_thread::sleep_for(250ms);
    auto later = m_server->capture(*window);
    ASSERT_TRUE(first && later);
    EXPECT_GT(differing_pixels(*first, *later), 50) << "the plate flies on the play screen";
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

using e2e_close = InstalledGame;

TEST_F(e2e_close, ClosingAtAnyMomentEndsTheProcessWithZero) {
    start_server();
    for (auto moment : {0ms, 300ms, 2000ms, 3800ms, 5000ms}) {
        SCOPED_TRACE(moment.count());
        auto game = launch(m_game.string(), "close");
        ASSERT_TRUE(game);
        auto window = m_server->wait_for_window(kCaption, 15s);
        ASSERT_TRUE(window) << game->standard_error();
        std::this_thread::sleep_for(moment);
        EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
        // Gone with its window.
        EXPECT_TRUE(m_server->windows_named(kCaption).empty());
    }
}

} // namespace
} // namespace e2e
