// Errors that end the game before it plays: a damaged stored state, no display.

#include "InstalledGame.h"

#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using e2e_damaged = InstalledGame;

TEST_F(e2e_damaged, DamagedStoredStateEndsWithOneAfterApplicationError) {
    start_server();
    auto game = launch(DAVIZO_DAMAGED_STATE, "damaged");
    ASSERT_TRUE(game);
    auto box = wait_for_window_of(*game, "Application Error", 15s);
    if (!box) {
        // Where the X server can draw no box, the message goes to standard error.
        EXPECT_EQ(game->wait_for_exit(1s), 1);
        EXPECT_NE(game->standard_error().find("Application Error: "), std::string::npos)
            << game->standard_error();
        return;
    }
    EXPECT_TRUE(m_server->windows_named(kCaption).empty()) << "the movie never plays";
    EXPECT_FALSE(game->wait_for_exit(500ms)) << "the box waits for the user";
    m_server->request_close(*box);
    if (!game->wait_for_exit(2s))
        m_server->xdotool({"key", "--window", std::to_string(*box), "Return"});
    EXPECT_EQ(game->wait_for_exit(5s), 1);
}

using e2e_nodisplay = InstalledGame;

TEST_F(e2e_nodisplay, WithoutADisplayTheErrorGoesToStandardErrorAndTheStatusIsOne) {
    auto game =
        support::Process::start({m_game.string()}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                                (installation().prefix / "nodisplay").string());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->wait_for_exit(15s), 1);
    EXPECT_NE(game->standard_error().find("Application Error: "), std::string::npos)
        << game->standard_error();
}

} // namespace
} // namespace e2e
