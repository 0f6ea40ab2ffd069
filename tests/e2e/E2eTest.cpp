// The installed game under a private X server: its one window, the start
// screen, a game started with the pointer and the keyboard up to its
// plate, closing at any moment, and the errors that end it before it plays.

#include "Desktop.h"
#include "Replay.h"

#include "platform/ui/MainIcon.h"
#include "player/render/PngWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kCaption = "davizo by Zorize";
// A screenshot matches a picture when at most this many of its 158,404
// pixels differ: what the X server shows is the player's own picture.
constexpr int kMatchTolerance = 200;

// `cmake --install` of this build into a directory of the build's own,
// once per test process (tests may run in parallel; each installs apart),
// removed when the process ends.
struct Installation {
    fs::path prefix;
    std::string log;
    bool ok = false;

    Installation() : prefix(fs::path(DAVIZO_BUILD_DIR) / "tests" / ("e2e-install-" + std::to_string(getpid()))) {
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
        fs::create_directories(prefix, ignored);
        RunResult const installed =
            run({DAVIZO_CMAKE_COMMAND, "--install", DAVIZO_BUILD_DIR, "--prefix", prefix.string()});
        log = installed.output;
        ok = installed.status == 0;
    }
    ~Installation() {
        std::error_code ignored;
        fs::remove_all(prefix, ignored);
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
};

const Installation& installation() {
    static const Installation installed;
    return installed;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installation().ok) << installation().log;
        m_game = installation().prefix / "bin" / "davizo";
    }

    // A program on the test's own X server.
    std::optional<Process> launch(const std::string& program, const std::string& log_name) {
        return Process::start({program}, {{"DISPLAY", m_server->display()}, {"WAYLAND_DISPLAY", ""}},
                              (installation().prefix / log_name).string());
    }

    void start_server() {
        if (auto started = XServer::start())
            m_server.emplace(std::move(*started));
        if (!m_server)
            GTEST_SKIP() << "Xvfb cannot be started here";
    }

    // Polls the window until it shows one of `pictures`; the fewest pixels
    // by which the last screenshot differed from any of them.
    int wait_for_match(unsigned long window, const std::vector<render::Bitmap>& pictures,
                       std::chrono::milliseconds timeout) {
        auto const deadline = Clock::now() + timeout;
        int best = std::numeric_limits<int>::max();
        do {
            auto shot = m_server->capture(window);
            if (shot) {
                best = std::numeric_limits<int>::max();
                for (const render::Bitmap& picture : pictures)
                    best = std::min(best, differing_pixels(*shot, picture));
                if (best <= kMatchTolerance)
                    return best;
            }
            std::this_thread::sleep_for(100ms);
        } while (Clock::now() < deadline);
        return best;
    }

    void click(unsigned long window, WindowPoint at) {
        ASSERT_TRUE(m_server->xdotool({"mousemove", "--window", std::to_string(window), std::to_string(at.x),
                                       std::to_string(at.y)}));
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(m_server->xdotool({"click", "1"}));
        std::this_thread::sleep_for(150ms);
    }

    // Closes as the close box does; the exit status.
    std::optional<int> close_and_wait(Process& game, unsigned long window) {
        if (!m_server->request_close(window))
            return std::nullopt;
        return game.wait_for_exit(5s);
    }

    fs::path m_game;
    std::optional<XServer> m_server;
};

using e2e_install = InstalledGame;

TEST_F(e2e_install, PutsTheGameItsDesktopEntryAndIconWhereTheDesktopFindsThem) {
    fs::path const prefix = installation().prefix;
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "davizo"));
    EXPECT_NE(fs::status(prefix / "bin" / "davizo").permissions() & fs::perms::owner_exec, fs::perms::none);

    std::string const entry = read_text(prefix / "share" / "applications" / "davizo.desktop");
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Name=davizo", "Exec=davizo", "Icon=davizo",
                             "Categories=Game;"})
        EXPECT_NE(entry.find(std::string(line) + "\n"), std::string::npos) << line;

    auto icon = render::read_png((prefix / "share" / "icons" / "hicolor" / "32x32" / "apps" / "davizo.png").string());
    ASSERT_FALSE(icon.is_error()) << icon.error().reason;
    ASSERT_EQ(icon.value().width(), 32);
    ASSERT_EQ(icon.value().height(), 32);
    ui::Image const expected = ui::main_icon();
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            ui::Rgba const e = expected.at(x, y);
            render::Pixel const p = icon.value().at(x, y);
            differing += e.a != p.a || (e.a != 0 && (e.r != p.r || e.g != p.g || e.b != p.b));
        }
    EXPECT_EQ(differing, 0) << "the window's MAINICON";
}

using e2e_window = InstalledGame;

TEST_F(e2e_window, OneFixedWindowTitledDavizoByZorizeWith398SquareClientArea) {
    start_server();
    auto game = launch(m_game.string(), "window");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(300ms);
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
    EXPECT_EQ(close_and_wait(*game, *window), 0);
}

TEST_F(e2e_window, ShowsTheStartScreenAfterFourSeconds) {
    start_server();
    auto game = launch(m_game.string(), "start-screen");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(4s);
    auto shot = m_server->capture(*window);
    ASSERT_TRUE(shot);

    Replay title;
    title.until_frame(40);
    EXPECT_GT(differing_pixels(*shot, title.upcoming(1).front()), 1000) << "the title sequence is over";
    Replay start;
    start.until_frame(76);
    int best = 398 * 398;
    // The start button's arrow loops: any of its phases will do.
    for (const render::Bitmap& picture : start.upcoming(60))
        best = std::min(best, differing_pixels(*shot, picture));
    EXPECT_LE(best, kMatchTolerance);
    EXPECT_EQ(close_and_wait(*game, *window), 0);
}

TEST_F(e2e_window, OnADisplayScaledByTwoTheWindowAndItsDrawingScale) {
    start_server();
    m_server->set_resources("Xft.dpi:\t192\n");
    auto game = launch(m_game.string(), "scaled");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(300ms);
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 796);
    EXPECT_EQ(geometry->height, 796);
    EXPECT_EQ(m_server->size_hints(*window).max, (std::pair{796, 796}));
    // Crisp: the player's own picture at twice the pixels, not a stretched one.
    Replay start;
    start.until_frame(76);
    EXPECT_LE(wait_for_match(*window, start.upcoming(60, 2), 10s), 4 * kMatchTolerance);
    EXPECT_EQ(close_and_wait(*game, *window), 0);
}

using e2e_play = InstalledGame;

TEST_F(e2e_play, ClicksAndTypingStartAGameThatReachesAPlate) {
    start_server();
    auto game = launch(m_game.string(), "play");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, 15s);
    ASSERT_TRUE(window) << game->standard_error();
    Replay replay;
    replay.until_frame(76);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 10s), kMatchTolerance) << "the start screen";

    // The start button's hit area is the head of its arrow.
    WindowPoint const start = window_point(385, 320);
    click(*window, start);
    replay.click(start.x, start.y);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance) << "the prompt screen";

    WindowPoint const field = window_point(250, 140);
    click(*window, field);
    replay.click(field.x, field.y);
    ASSERT_TRUE(m_server->xdotool({"type", "--delay", "50", "1"}));
    replay.type("1");
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s), kMatchTolerance) << "the count typed in";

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
    EXPECT_LE(wait_for_match(*window, replay.upcoming(80), 20s), kMatchTolerance) << "the results screen";
    EXPECT_EQ(close_and_wait(*game, *window), 0);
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
        EXPECT_EQ(close_and_wait(*game, *window), 0);
        // Gone with its window.
        EXPECT_TRUE(m_server->windows_named(kCaption).empty());
    }
}

using e2e_damaged = InstalledGame;

TEST_F(e2e_damaged, DamagedStoredStateEndsWithOneAfterApplicationError) {
    start_server();
    auto game = launch(DAVIZO_DAMAGED_STATE, "damaged");
    ASSERT_TRUE(game);
    auto box = m_server->wait_for_window("Application Error", 15s);
    if (!box) {
        // Where the X server can draw no box, the message goes to standard error.
        EXPECT_EQ(game->wait_for_exit(1s), 1);
        EXPECT_NE(game->standard_error().find("Application Error: "), std::string::npos) << game->standard_error();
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
    auto game = Process::start({m_game.string()}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                               (installation().prefix / "nodisplay").string());
    ASSERT_TRUE(game);
    EXPECT_EQ(game->wait_for_exit(15s), 1);
    EXPECT_NE(game->standard_error().find("Application Error: "), std::string::npos) << game->standard_error();
}

} // namespace
} // namespace e2e
