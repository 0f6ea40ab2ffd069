// Errors that end the game before it plays: a damaged stored state, no display.

#include "InstalledGame.h"

#include <map>
#include <string>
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
    EXPECT_NE(game->standard_error().find(
                  "Application Error: no display to open the window on (DISPLAY is not set)\n"),
              std::string::npos)
        << game->standard_error();
}

// What a player reads when the window cannot open, by what stands in the way.
TEST_F(e2e_nodisplay, EachReasonTheWindowCannotOpenIsSaidInThePlayersWords) {
    start_server();
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        std::string message; // after "Application Error: "
    };
    const Case cases[] = {
        {"no display variable at all",
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
         "no display to open the window on (DISPLAY is not set)"},
        {"a display no server answers on",
         {{"DISPLAY", ":7319"}, {"WAYLAND_DISPLAY", ""}},
         "no display to open the window on (cannot reach the display \":7319\" that DISPLAY "
         "names: is its X server running, and may this user use it?)"},
        // A visual the server has not got: X refuses to make the window.
        {"a window the X server refuses",
         {{"DISPLAY", m_server->display()},
          {"WAYLAND_DISPLAY", ""},
          {"SDL_VIDEO_X11_WINDOW_VISUALID", "0x7fffffff"}},
         "the window system refused the window"},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto const log = installation().prefix / ("cannot-open-" + std::to_string(++run));
        auto game = support::Process::start({m_game.string()}, c.environment, log.string());
        ASSERT_TRUE(game);
        // The box cannot be drawn on any of them either: the text goes to
        // standard error, and the status is the box's.
        EXPECT_EQ(game->wait_for_exit(15s), 1);
        EXPECT_NE(game->standard_error().find("Application Error: " + c.message + "\n"),
                  std::string::npos)
            << game->standard_error();
        EXPECT_TRUE(m_server->windows_named(kCaption).empty()) << "no window opened";
    }
}

} // namespace
} // namespace e2e
