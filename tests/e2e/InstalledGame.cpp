/*
 * Installs the build once per process and drives the installed game on an X server for the
 * end-to-end tests. SetUp checks the shared installation and sets the game's path; a test then
 * starts the server before it launches anything, since launching, finding windows, screenshots and
 * clicks all go through m_server. Screenshots are compared with pictures from a Replay, which has
 * to be given the same input as the real window to stay comparable.
 */
#include "InstalledGame.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace e2e {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

Installation::Installation()
    : prefix(fs::path(DAVIZO_BUILD_DIR) / "tests" / ("e2e-install-" + std::to_string(getpid()))) {
    std::error_code ignored;
    // Clears what an earlier process with the same id may have left, so stale files can't pass for
    // installed ones. Errors are ignored here; the verdict comes from the install command's
    // status.
    fs::remove_all(prefix, ignored);
    fs::create_directories(prefix, ignored);
    support::RunResult const installed = support::run(
        {DAVIZO_CMAKE_COMMAND, "--install", DAVIZO_BUILD_DIR, "--prefix", prefix.string()});
    log = installed.output;
    ok = installed.status == 0;
}

Installation::~Installation() {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(prefix, ignored);
}

const Installation& installation() {
    // Built on the first call and shared by later ones, then destroyed at normal process exit,
    // which removes the directory.
    static const Installation installed;
    return installed;
}

std::string read_text(const fs::path& path) {
    // A file that can't be opened gives an empty string, so a caller's search for text in it fails
    // without an exception.
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void InstalledGame::SetUp() {
    // A fatal failure in SetUp keeps the test body from running, and the install output is shown
    // as the reason.
    ASSERT_TRUE(installation().ok) << installation().log;
    m_game = installation().prefix / "games" / "davizo";
}

std::optional<support::Process> InstalledGame::launch(const std::string& program,
                                                      const std::string& log_name) {
    return support::Process::start({program},
                                   {{"DISPLAY", m_server->display()}, {"WAYLAND_DISPLAY", ""}},
                                   (installation().prefix / log_name).string());
}

void InstalledGame::start_server(const std::string& screen) {
    if (auto started = XServer::start(screen))
        m_server.emplace(std::move(*started));
    if (!m_server)
        GTEST_SKIP() << "Xvfb cannot be started here";
}

std::optional<unsigned long> InstalledGame::wait_for_window_of(support::Process& program,
                                                               const std::string& name,
                                                               std::chrono::milliseconds timeout) {
    auto const deadline = support::Clock::now() + timeout;
    // The body runs before the deadline is checked, so even a zero timeout looks once.
    do {
        // Asked after the program's end too: its window may have come just before.
        bool const ended = program.wait_for_exit(0ms).has_value();
        if (auto found = m_server->windows_named(name); !found.empty())
            return found.front();
        if (ended)
            return std::nullopt;
        std::this_thread::sleep_for(50ms);
    } while (support::Clock::now() < deadline);
    return std::nullopt;
}

int InstalledGame::wait_for_match(unsigned long window, const std::vector<raster::Bitmap>& pictures,
                                  std::chrono::milliseconds timeout) {
    auto const deadline = support::Clock::now() + timeout;
    int best = std::numeric_limits<int>::max();
    do {
        auto shot = m_server->capture(window);
        if (shot) {
            // Starting afresh for each screenshot makes the result describe the last one captured,
            // not the closest so far. If no capture succeeds, or there are no pictures, the
            // maximum int remains and fails the caller's tolerance check.
            best = std::numeric_limits<int>::max();
            for (const raster::Bitmap& picture : pictures)
                best = std::min(best, differing_pixels(*shot, picture));
            if (best <= kMatchTolerance)
                return best;
        }
        std::this_thread::sleep_for(100ms);
    } while (support::Clock::now() < deadline);
    return best;
}

void InstalledGame::click(unsigned long window, WindowPoint at) {
    // The server delivers the move, the press and the release in that order;
    // --sync returns once the pointer is there.
    ASSERT_TRUE(m_server->xdotool({"mousemove", "--sync", "--window", std::to_string(window),
                                   std::to_string(at.x), std::to_string(at.y)}));
    // The click names no window and lands wherever the pointer is, so the move must come first.
    ASSERT_TRUE(m_server->xdotool({"click", "1"}));
}

void InstalledGame::reach_prompt(unsigned long window, Replay& replay) {
    replay.until_frame(76);
    ASSERT_LE(wait_for_match(window, replay.upcoming(60), 10s), kMatchTolerance)
        << "the start screen";
    // The start button's hit area is the head of its arrow.
    WindowPoint const start = window_point(385, 320);
    click(window, start);
    // The replay gets the very point clicked in the window; without it, its upcoming pictures
    // would still be those of the start screen.
    replay.click(start.x, start.y);
    ASSERT_LE(wait_for_match(window, replay.upcoming(60), 5s), kMatchTolerance)
        << "the prompt screen";
}

std::optional<int> InstalledGame::close_and_wait(support::Process& game, unsigned long window) {
    // A request that fails gives an empty result, which never equals an expected status of 0.
    if (!m_server->request_close(window))
        return std::nullopt;
    return game.wait_for_exit(5s);
}

} // namespace e2e
