// A game played with the pointer and the keyboard up to its plate, and
// closing the window at any moment.

#include "InstalledGame.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    std::optional<ui::Image> later;
    auto const until = support::Clock::now() + 2s;
    do {
        std::this_thread::sleep_for(20ms);
        later = m_server->capture(*window);
    } while (first && later && differing_pixels(*first, *later) <= 50 &&
             support::Clock::now() < until);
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

// A game on an X server of its own, to be closed once its window shows a
// given frame of the title or the start screen, or one after it.
struct Closing {
    int frame = 0; // nothing to wait for: closed as soon as its window is there
    std::optional<XServer> server;
    std::optional<support::Process> game;
    std::optional<unsigned long> window;
    std::size_t shown = 0; // where in the frames (0: frame 1) the window matched last
    bool closed = false;
};

TEST_F(e2e_close, ClosingAtAnyMomentEndsTheProcessWithZero) {
    // The moments: as the window appears, as the title starts to move,
    // midway, just before it stops, and on the start screen. Each is a game
    // of its own, all playing at once; a moment is what the window shows.
    constexpr int kStartScreen = 76;
    Replay replay;
    auto const frames = replay.upcoming(kStartScreen + 20); // frame 1 on
    std::vector<Closing> closings;
    closings.reserve(5);
    for (int frame : {0, 6, 40, 70, kStartScreen}) {
        Closing& closing = closings.emplace_back();
        closing.frame = frame;
        auto server = XServer::start();
        if (!server)
            GTEST_SKIP() << "Xvfb cannot be started here";
        closing.server.emplace(std::move(*server));
        auto game = support::Process::start(
            {m_game.string()}, {{"DISPLAY", closing.server->display()}, {"WAYLAND_DISPLAY", ""}},
            (installation().prefix / ("close-" + std::to_string(frame))).string());
        ASSERT_TRUE(game);
        closing.game.emplace(std::move(*game));
    }
    auto const deadline = support::Clock::now() + 30s;
    auto open = [&] {
        return std::any_of(closings.begin(), closings.end(),
                           [](const Closing& closing) { return !closing.closed; });
    };
    while (open() && support::Clock::now() < deadline) {
        for (Closing& closing : closings) {
            if (closing.closed)
                continue;
            if (!closing.window) {
                auto found = closing.server->windows_named(kCaption);
                if (found.empty())
                    continue;
                closing.window = found.front();
            }
            if (closing.frame > 0) {
                // Frames only go forward: the search starts at the one seen last.
                auto shot = closing.server->capture(*closing.window);
                if (!shot)
                    continue;
                for (std::size_t i = closing.shown; i < frames.size(); ++i) {
                    if (differing_pixels(*shot, frames[i]) <= kMatchTolerance) {
                        closing.shown = i;
                        break;
                    }
                }
                if (closing.shown + 1 < static_cast<std::size_t>(closing.frame))
                    continue;
            }
            closing.closed = closing.server->request_close(*closing.window);
        }
        std::this_thread::sleep_for(20ms);
    }
    for (Closing& closing : closings) {
        SCOPED_TRACE(closing.frame);
        ASSERT_TRUE(closing.window) << closing.game->standard_error();
        ASSERT_TRUE(closing.closed) << "the window never showed the frame";
        EXPECT_EQ(closing.game->wait_for_exit(5s), 0) << closing.game->standard_error();
        // Gone with its window.
        EXPECT_TRUE(closing.server->windows_named(kCaption).empty());
    }
}

} // namespace
} // namespace e2e
