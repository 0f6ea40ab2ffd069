#pragma once

// The game as installed by `cmake --install` of this build, started on a
// private X server, and the steps the end-to-end tests repeat with it.

#include "Replay.h"
#include "XServer.h"
#include "testing/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

inline constexpr const char* kCaption = "davizo by Zorize";
// A screenshot matches a picture when at most this many of its 158,404
// pixels differ: what the X server shows is the player's own picture.
inline constexpr int kMatchTolerance = 200;

// `cmake --install` of this build into a directory of the build's own,
// once per test process (tests may run in parallel; each installs apart),
// removed when the process ends.
struct Installation {
    std::filesystem::path prefix;
    std::string log;
    bool ok = false;

    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
};

const Installation& installation();

std::string read_text(const std::filesystem::path& path);

class InstalledGame : public ::testing::Test {
  protected:
    void SetUp() override;

    // A program on the test's own X server, its output kept under `log_name`.
    std::optional<support::Process> launch(const std::string& program, const std::string& log_name);
    // Skips the test when no X server can be started.
    void start_server(const std::string& screen = "1280x1024x24");
    // Waits up to `timeout` for a window named `name` while `program` runs;
    // nothing once it has ended without one.
    std::optional<unsigned long> wait_for_window_of(support::Process& program,
                                                    const std::string& name,
                                                    std::chrono::milliseconds timeout);
    // Polls the window until it shows one of `pictures`; the fewest pixels
    // by which the last screenshot differed from any of them.
    int wait_for_match(unsigned long window, const std::vector<raster::Bitmap>& pictures,
                       std::chrono::milliseconds timeout);
    // Moves the pointer there and clicks the left button.
    void click(unsigned long window, WindowPoint at);
    // Waits for the start screen after the title, clicks its arrow and waits
    // for the prompt, `replay` following along (call it in
    // ASSERT_NO_FATAL_FAILURE).
    void reach_prompt(unsigned long window, Replay& replay);
    // Closes as the close box does; the exit status.
    std::optional<int> close_and_wait(support::Process& game, unsigned long window);

    std::filesystem::path m_game;
    std::optional<XServer> m_server;
};

} // namespace e2e
