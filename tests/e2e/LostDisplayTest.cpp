// The display going away under the running game: the X server dies while
// the window plays. The program says so in a line of its own and ends with
// status 1, rather than leaving only the X library's message.

#include "InstalledGame.h"

#include "platform/ui/LostDisplay.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

using e2e_lost_display = InstalledGame;

TEST_F(e2e_lost_display, AKilledXServerEndsTheGameWithItsOwnLineAndStatusOne) {
    start_server();
    // As the window appears, and once it shows the title's frame 30 or a later one.
    for (int frame : {0, 30}) {
        SCOPED_TRACE(frame);
        auto game = launch(m_game.string(), "lost-display");
        ASSERT_TRUE(game);
        auto window = m_server->wait_for_window(kCaption, 15s);
        ASSERT_TRUE(window) << game->standard_error();
        if (frame > 0) {
            Replay title;
            title.until_frame(frame);
            ASSERT_LE(wait_for_match(*window, title.upcoming(80 - frame), 10s), kMatchTolerance);
        }
        m_server->kill_server();
        EXPECT_EQ(game->wait_for_exit(10s), 1) << game->standard_error();
        const std::string err = game->standard_error();
        EXPECT_NE(err.find(std::string(ui::kLostDisplayLine) + "\n"), std::string::npos) << err;
        EXPECT_EQ(err.find("XIO:"), std::string::npos) << "Xlib's own message: " << err;
        m_server.reset();
        start_server();
    }
}

} // namespace
} // namespace e2e
