// The X clipboard between the game's field and another program (xclip): a
// count copied there is pasted into the field with Ctrl+V and starts a
// game; the count copied from the field reaches the X clipboard, and
// selecting it the primary selection. A copying program that stops
// answering neither stops the window nor loses its text to the game.

#include "InstalledGame.h"

#include <csignal>
#include <fstream>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;

class e2e_clipboard : public InstalledGame {
  protected:
    // Skips without xclip; otherwise the game on the test's server at the
    // prompt, its input field clicked, `replay` following along (call it
    // in ASSERT_NO_FATAL_FAILURE).
    void start_at_field(const std::string& log_name, Replay& replay) {
        if (support::run({"sh", "-c", "command -v xclip"}).status != 0)
            GTEST_SKIP() << "xclip is not installed";
        start_server();
        if (auto started = launch(m_game.string(), log_name))
            m_running.emplace(std::move(*started));
        ASSERT_TRUE(m_running);
        m_window = m_server->wait_for_window(kCaption, 15s);
        ASSERT_TRUE(m_window) << m_running->standard_error();
        ASSERT_NO_FATAL_FAILURE(reach_prompt(*m_window, replay));
        WindowPoint const field = window_point(250, 140);
        click(*m_window, field);
        replay.click(field.x, field.y);
    }

    std::optional<support::Process> m_running;
    std::optional<unsigned long> m_window;
};

// xclip on the test's server, reading a selection.
support::RunResult xclip(XServer& server, const std::string& arguments) {
    return support::run({"sh", "-c", "xclip " + arguments},
                        {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", ""}});
}

// Another program's copy: xclip takes the selection and stays in the
// background to serve it (so it runs with its output in files; a pipe
// would stay open as long as it serves).
bool copy_with_xclip(XServer& server, const std::string& text, const std::string& log_prefix) {
    const std::string file = log_prefix + ".text";
    {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }
    auto copying = support::Process::start({"xclip", "-selection", "clipboard", "-i", file},
                                           {{"DISPLAY", server.display()}, {"WAYLAND_DISPLAY", ""}},
                                           log_prefix);
    return copying && copying->wait_for_exit(5s) == 0;
}

// Polls until xclip reads `expected` from `selection` (the game answers
// the request from its event loop); what it read last.
std::string wait_for_selection(XServer& server, const std::string& selection,
                               const std::string& expected) {
    std::string got;
    for (auto waited = 0ms; waited < 5s; waited += 100ms) {
        got = xclip(server, "-selection " + selection + " -o 2>/dev/null").output;
        if (got == expected)
            break;
        std::this_thread::sleep_for(100ms);
    }
    return got;
}

TEST_F(e2e_clipboard, ACountPastedFromXclipStartsAGameAndACopyReachesXclip) {
    Replay replay;
    ASSERT_NO_FATAL_FAILURE(start_at_field("clipboard", replay));
    auto& game = m_running;
    auto& window = m_window;

    // Copied in another program with the line break a shell's echo adds;
    // the one-line field takes the line before it.
    ASSERT_TRUE(copy_with_xclip(*m_server, "1\n", (installation().prefix / "xclip").string()));
    ASSERT_EQ(wait_for_selection(*m_server, "clipboard", "1\n"), "1\n");
    ASSERT_TRUE(m_server->xdotool({"key", "ctrl+v"}));
    replay.type("1");
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance)
        << "the pasted count in the field";

    // Copied from the field: the X clipboard holds the field's text now,
    // without the line break, and the selection is the primary selection.
    ASSERT_TRUE(m_server->xdotool({"key", "ctrl+a"}));
    ASSERT_TRUE(m_server->xdotool({"key", "ctrl+c"}));
    EXPECT_EQ(wait_for_selection(*m_server, "clipboard", "1"), "1");
    EXPECT_EQ(wait_for_selection(*m_server, "primary", "1"), "1");

    // Confirmed: a game of one plate, which leaves it a miss and shows the
    // results.
    WindowPoint const confirm = window_point(440, 250);
    click(*window, confirm);
    replay.click(confirm.x, confirm.y);
    replay.until_frame(80);
    ASSERT_EQ(replay.stage().read("_root.p1").as_number(), 1);
    EXPECT_LE(wait_for_match(*window, replay.upcoming(80), 20s), kMatchTolerance)
        << "the results of a one-plate game";
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

TEST_F(e2e_clipboard, AStoppedClipboardOwnerNeitherStopsTheWindowNorLosesItsText) {
    Replay replay;
    ASSERT_NO_FATAL_FAILURE(start_at_field("stopped-owner", replay));
    auto& game = m_running;
    auto& window = m_window;

    // xclip serving the clipboard in the foreground, then stopped: it
    // holds the selection and answers nothing.
    const std::string prefix = (installation().prefix / "stopped-xclip").string();
    {
        std::ofstream out(prefix + ".text", std::ios::binary);
        out << "37";
    }
    auto owner = support::Process::start(
        {"xclip", "-quiet", "-selection", "clipboard", "-i", prefix + ".text"},
        {{"DISPLAY", m_server->display()}, {"WAYLAND_DISPLAY", ""}}, prefix);
    ASSERT_TRUE(owner);
    ASSERT_EQ(wait_for_selection(*m_server, "clipboard", "37"), "37");
    ASSERT_EQ(::kill(owner->pid(), SIGSTOP), 0);

    // Pastes, as a held Ctrl+V sends them: none gets an answer, so none
    // pastes anything, and the window goes on taking keys and drawing.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_server->xdotool({"key", "ctrl+v"}));
    // (Typed long enough to tell from the field before it, so that the
    // pictures match only once the game has taken every key.)
    ASSERT_TRUE(m_server->xdotool({"type", "12345"}));
    replay.type("12345");
    EXPECT_LE(wait_for_match(*window, replay.upcoming(60), 10s), kMatchTolerance)
        << "the typed text, and no pasted one, in the field";

    // Woken up, the other program still holds its text: the game took no
    // selection.
    ASSERT_EQ(::kill(owner->pid(), SIGCONT), 0);
    EXPECT_EQ(wait_for_selection(*m_server, "clipboard", "37"), "37");
    EXPECT_EQ(close_and_wait(*game, *window), 0) << game->standard_error();
}

} // namespace
} // namespace e2e
