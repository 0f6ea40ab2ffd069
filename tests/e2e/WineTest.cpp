// The Windows build under Wine on a private X server: its window, the start
// screen, a one-plate game played by clicks, the close box, and the error
// box of a damaged stored state. Run by scripts/windows.sh with
// DAVIZO_WINDOWS_BUILD naming the cross build and WINEPREFIX the prefix
// that the script prepared (fonts mapped as on Windows).

#include "PointerImage.h"
#include "Replay.h"
#include "WineBuild.h"
#include "XServer.h"

#include "platform/ui/ImageFile.h"
#include "player/image/PngWriter.h"
#include "testing/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The game played from the title to the results: the build's, or the copy
// unzipped from the players' download (DAVIZO_WINE_GAME).
fs::path played_game() {
    const char* game = std::getenv("DAVIZO_WINE_GAME");
    return game ? fs::path(game) : e2e::windows_build() / "bin" / "davizo.exe";
}

// One X server for all the tests: Wine's desktop process, which every
// program of the prefix shares, stays on the display it first opened.
class e2e_wine : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (auto server = XServer::start())
            s_server.emplace(std::move(*server));
    }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(require_wine_run());
        ASSERT_TRUE(s_server) << "Xvfb cannot be started";
        m_server = &*s_server;
        m_logs = wine_logs();
    }

    std::optional<support::Process> launch(const fs::path& program, const std::string& log_name) {
        return support::Process::start({"wine", program.string()},
                                       {{"DISPLAY", m_server->display()}, {"WINEDEBUG", "-all"}},
                                       (m_logs / log_name).string());
    }

    // Polls the window until it shows one of `pictures`; the fewest pixels
    // by which the last screenshot differed. A screenshot that matched none
    // is kept as `name`.pam beside the logs, the nearest picture as
    // `name`-expected.png.
    int wait_for_match(unsigned long window, const std::vector<raster::Bitmap>& pictures,
                       std::chrono::milliseconds timeout, const std::string& name) {
        auto const deadline = support::Clock::now() + timeout;
        int best = std::numeric_limits<int>::max();
        std::optional<ui::Image> last;
        const raster::Bitmap* nearest = nullptr;
        do {
            if (auto shot = m_server->capture(window)) {
                best = std::numeric_limits<int>::max();
                for (const raster::Bitmap& picture : pictures) {
                    int const differing = differing_pixels(*shot, picture);
                    if (differing < best)
                        best = differing, nearest = &picture;
                }
                if (best <= kMatchTolerance)
                    return best;
                last = std::move(shot);
            }
            std::this_thread::sleep_for(100ms);
        } while (support::Clock::now() < deadline);
        if (last && nearest) {
            (void)ui::write_pam(*last, (m_logs / (name + ".pam")).string());
            (void)image::write_png(*nearest, (m_logs / (name + "-expected.png")).string());
        }
        return best;
    }

    void click(unsigned long window, WindowPoint at) {
        ASSERT_TRUE(m_server->xdotool({"mousemove", "--window", std::to_string(window),
                                       std::to_string(at.x), std::to_string(at.y)}));
        std::this_thread::sleep_for(150ms);
        ASSERT_TRUE(m_server->xdotool({"click", "1"}));
        std::this_thread::sleep_for(150ms);
    }

    // Polls until the pointer's visibility is `visible`; whether it came.
    bool wait_for_pointer(bool visible) {
        auto const deadline = support::Clock::now() + 3s;
        do {
            auto pixels = visible_pointer_pixels(m_server->display());
            if (pixels && (*pixels > 0) == visible)
                return true;
            std::this_thread::sleep_for(100ms);
        } while (support::Clock::now() < deadline);
        return false;
    }

    static std::optional<XServer> s_server;
    XServer* m_server = nullptr;
    fs::path m_logs;
};

std::optional<XServer> e2e_wine::s_server;

TEST_F(e2e_wine, WindowShowsTheStartScreenPlaysOnePlateAndClosesWithZero) {
    auto game = launch(played_game(), "play");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
    ASSERT_TRUE(window) << game->standard_error();
    EXPECT_EQ(m_server->windows_named(kCaption).size(), 1u);
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 398) << "the client area";
    EXPECT_EQ(geometry->height, 398);
    // Not resizable: Wine asks for exactly the client size as both minimum and maximum.
    SizeHints const hints = m_server->size_hints(*window);
    EXPECT_EQ(hints.min, (std::pair{398, 398}));
    EXPECT_EQ(hints.max, (std::pair{398, 398}));

    // After the title, the start screen with its orange arrow.
    Replay replay;
    replay.until_frame(76);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 15s, "start"), kMatchTolerance)
        << "the start screen";

    WindowPoint const start = window_point(385, 320);
    click(*window, start);
    replay.click(start.x, start.y);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "prompt"), kMatchTolerance)
        << "the prompt screen";
    EXPECT_TRUE(wait_for_pointer(true)) << "the system pointer shows until the game hides it";

    WindowPoint const field = window_point(250, 140);
    click(*window, field);
    replay.click(field.x, field.y);
    // Typed as X key events, which reach the game as WM_KEYDOWN and WM_CHAR.
    ASSERT_TRUE(m_server->xdotool({"type", "--delay", "50", "1"}));
    replay.type("1");
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "count"), kMatchTolerance)
        << "the count typed in";

    WindowPoint const confirm = window_point(440, 250);
    click(*window, confirm);
    replay.click(confirm.x, confirm.y);
    auto first = m_server->capture(*window);
    std::this_thread::sleep_for(250ms);
    auto later = m_server->capture(*window);
    ASSERT_TRUE(first && later);
    EXPECT_GT(differing_pixels(*first, *later), 50) << "the plate flies on the play screen";
    EXPECT_TRUE(wait_for_pointer(false)) << "the crosshair is the pointer: the system's is hidden";

    // One plate, not hit: the results screen tells of one miss.
    replay.until_frame(80);
    EXPECT_EQ(replay.stage().read("_root.p1").as_number(), 1);
    EXPECT_LE(wait_for_match(*window, replay.upcoming(80), 20s, "results"), kMatchTolerance)
        << "the results screen";

    // The close box, as a window manager asks for it.
    ASSERT_TRUE(m_server->request_close(*window));
    EXPECT_EQ(game->wait_for_exit(15s), 0) << game->standard_error();
}

TEST_F(e2e_wine, ACountCopiedInAnotherProgramIsPastedIntoTheFieldThroughTheClipboard) {
    auto game = launch(windows_build() / "bin" / "davizo.exe", "clipboard");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
    ASSERT_TRUE(window) << game->standard_error();
    Replay replay;
    replay.until_frame(76);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 15s, "clipboard-start"),
              kMatchTolerance);
    WindowPoint const start = window_point(385, 320);
    click(*window, start);
    replay.click(start.x, start.y);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "clipboard-prompt"),
              kMatchTolerance);

    // Another X program's copy; Wine hands the X clipboard to Windows
    // programs as CF_UNICODETEXT.
    std::string const copied = (m_logs / "copied.txt").string();
    {
        std::ofstream out(copied, std::ios::binary);
        out << "1";
    }
    auto xclip =
        support::Process::start({"xclip", "-selection", "clipboard", "-i", copied},
                                {{"DISPLAY", m_server->display()}}, (m_logs / "xclip").string());
    ASSERT_TRUE(xclip && xclip->wait_for_exit(5s) == 0);
    WindowPoint const field = window_point(250, 140);
    click(*window, field);
    replay.click(field.x, field.y);
    ASSERT_TRUE(m_server->xdotool({"key", "ctrl+v"}));
    replay.type("1");
    EXPECT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "clipboard-pasted"), kMatchTolerance)
        << "the count pasted in";
    ASSERT_TRUE(m_server->request_close(*window));
    EXPECT_EQ(game->wait_for_exit(15s), 0) << game->standard_error();
}

TEST_F(e2e_wine, AltF4ClosesTheWindowWithZero) {
    auto game = launch(windows_build() / "bin" / "davizo.exe", "alt-f4");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(500ms);
    // Typed as a user would, to the active window: the system menu's Close.
    ASSERT_TRUE(m_server->xdotool({"windowfocus", "--sync", std::to_string(*window)}));
    ASSERT_TRUE(m_server->xdotool({"key", "alt+F4"}));
    EXPECT_EQ(game->wait_for_exit(15s), 0) << game->standard_error();
    EXPECT_TRUE(m_server->windows_named(kCaption).empty());
}

TEST_F(e2e_wine, TheKeyboardAloneStartsAGame) {
    auto game = launch(windows_build() / "bin" / "davizo.exe", "keys");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
    ASSERT_TRUE(window) << game->standard_error();
    Replay replay;
    replay.until_frame(76);
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 15s, "keys-start"), kMatchTolerance);
    ASSERT_TRUE(m_server->xdotool({"windowfocus", "--sync", std::to_string(*window)}));
    // X key events to the active window: WM_KEYDOWN (and WM_CHAR) to the game.
    auto press = [&](const char* x_key, stage::EditKey key) {
        ASSERT_TRUE(m_server->xdotool({"key", "--delay", "50", x_key}));
        replay.key(key);
    };
    ASSERT_NO_FATAL_FAILURE(press("Tab", stage::EditKey::Tab));
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "keys-ring"), kMatchTolerance)
        << "the ring round the start arrow";
    ASSERT_NO_FATAL_FAILURE(press("Return", stage::EditKey::Enter));
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "keys-prompt"), kMatchTolerance)
        << "the prompt screen";
    ASSERT_NO_FATAL_FAILURE(press("Tab", stage::EditKey::Tab));
    ASSERT_TRUE(m_server->xdotool({"type", "--delay", "50", "1"}));
    replay.type("1");
    ASSERT_NO_FATAL_FAILURE(press("Tab", stage::EditKey::Tab));
    ASSERT_LE(wait_for_match(*window, replay.upcoming(60), 5s, "keys-count"), kMatchTolerance)
        << "the count typed, the ring round the confirm button";
    ASSERT_TRUE(m_server->xdotool({"key", "--delay", "50", "space"}));
    replay.key(stage::EditKey::Space);
    ASSERT_EQ(replay.stage().read("_root._currentframe").as_number(), 78);
    auto first = m_server->capture(*window);
    std::this_thread::sleep_for(250ms);
    auto later = m_server->capture(*window);
    ASSERT_TRUE(first && later);
    EXPECT_GT(differing_pixels(*first, *later), 50) << "the plate flies on the play screen";
    ASSERT_TRUE(m_server->request_close(*window));
    EXPECT_EQ(game->wait_for_exit(15s), 0) << game->standard_error();
}

TEST_F(e2e_wine, FullscreenFillsTheScreenDrawnAtItsSizeWithThePointerMapped) {
    auto game = support::Process::start(
        {"wine", (windows_build() / "bin" / "davizo.exe").string(), "--fullscreen"},
        {{"DISPLAY", m_server->display()}, {"WINEDEBUG", "-all"}},
        (m_logs / "fullscreen").string());
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
    ASSERT_TRUE(window) << game->standard_error();
    std::this_thread::sleep_for(1s);
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    // The test server's screen, 1280 x 1024: the client area 1024 across.
    EXPECT_EQ(geometry->width, 1280);
    EXPECT_EQ(geometry->height, 1024);
    expect_fullscreen_reaches_the_prompt([&] { return m_server->capture(*window); },
                                         [&](WindowPoint at) { click(*window, at); }, 1280, 1024,
                                         kMatchTolerance);
    ASSERT_TRUE(m_server->request_close(*window));
    EXPECT_EQ(game->wait_for_exit(15s), 0) << game->standard_error();
}

// The prefix's screen resolution (what the display settings of Windows
// set), for one test; Wine reads it when its server starts.
class ScreenDpi {
  public:
    explicit ScreenDpi(int dpi) { set(dpi); }
    ~ScreenDpi() { set(96); }
    ScreenDpi(const ScreenDpi&) = delete;
    ScreenDpi& operator=(const ScreenDpi&) = delete;

  private:
    static void set(int dpi) {
        support::run({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t",
                      "REG_DWORD", "/d", std::to_string(dpi), "/f"},
                     {{"WINEDEBUG", "-all"}});
        support::run({"wineserver", "-k"});
        support::run({"wineserver", "-w"});
    }
};

TEST_F(e2e_wine, AtTwiceTheDpiTheWindowAndItsPictureAreTwiceAsLarge) {
    ScreenDpi const dpi(192);
    auto game = launch(windows_build() / "bin" / "davizo.exe", "dpi");
    ASSERT_TRUE(game);
    auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
    ASSERT_TRUE(window) << game->standard_error();
    auto geometry = m_server->geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 796) << "the 398 x 398 client area at 192 pixels per inch";
    EXPECT_EQ(geometry->height, 796);
    // Its place, scaled too, puts the bottom past the test screen's edge:
    // moved up as a user would, so all of it can be seen.
    ASSERT_TRUE(m_server->xdotool({"windowmove", "--sync", std::to_string(*window), "0", "0"}));
    // Drawn at the device's resolution, not stretched.
    Replay replay;
    replay.until_frame(76);
    EXPECT_LE(wait_for_match(*window, replay.upcoming(60, 2), 15s, "dpi"), 4 * kMatchTolerance)
        << "the start screen at twice the size";
    ASSERT_TRUE(m_server->request_close(*window));
    EXPECT_EQ(game->wait_for_exit(15s), 0) << game->standard_error();
}

TEST_F(e2e_wine, DamagedStoredStateShowsApplicationErrorAndEndsWithOne) {
    auto game = launch(windows_build() / "tests" / "davizo-damaged-state.exe", "damaged");
    ASSERT_TRUE(game);
    auto box = m_server->wait_for_window("Application Error", kWindowTimeout);
    ASSERT_TRUE(box) << "a real message box: " << game->standard_error();
    EXPECT_TRUE(m_server->windows_named(kCaption).empty()) << "the movie never plays";
    EXPECT_FALSE(game->wait_for_exit(500ms)) << "the box waits for the user";
    // Its OK button is the default one.
    m_server->xdotool({"windowfocus", "--sync", std::to_string(*box)});
    m_server->xdotool({"key", "--window", std::to_string(*box), "Return"});
    if (!game->wait_for_exit(3s))
        m_server->request_close(*box);
    EXPECT_EQ(game->wait_for_exit(15s), 1) << game->standard_error();
}

} // namespace
} // namespace e2e
