// The Windows build under Wine drawing its own frame (no window manager,
// Wine's "Managed" switched off, as on a Windows desktop): the title goes on
// playing at 20 ticks a second while the system runs its own loops (the
// window menu open, the caption held and dragged), and a close asked for
// while the menu is open still ends the program with 0.
//
// The tick the window shows is read from outside: each grab of the client
// area is matched against the replay's pictures of the title, whose frames
// differ from one tick to the next.

#include "Replay.h"
#include "WineBuild.h"
#include "XServer.h"

#include "testing/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kClientSide = 398;
constexpr double kTickMilliseconds = 50;
// Pictures nearer than this to the best match also count as matching: a
// grab may fall on a tick whose picture barely differs from the next.
constexpr int kNearPicture = 30;

void wine_command(const std::vector<std::string>& arguments) {
    support::run(arguments, {{"WINEDEBUG", "-all"}});
}

// Wine's X driver draws the frame itself when its windows are not managed;
// it reads the setting when its server starts.
void set_wine_frame(bool own_frame) {
    std::string const key = "HKCU\\Software\\Wine\\X11 Driver";
    if (own_frame)
        wine_command({"wine", "reg", "add", key, "/v", "Managed", "/d", "N", "/f"});
    else
        wine_command({"wine", "reg", "delete", key, "/v", "Managed", "/f"});
    wine_command({"wineserver", "-k"});
    wine_command({"wineserver", "-w"});
}

// One grab: when it was taken and the ticks since the start whose
// pictures it matches.
struct Sighting {
    double milliseconds = 0; // since the test's reference point
    int first_tick = 0;
    int last_tick = 0;
    int differing = 0; // from the best picture
};

class e2e_wine_frame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        set_wine_frame(true);
        if (auto server = XServer::start())
            s_server.emplace(std::move(*server));
        Replay replay;
        s_title = std::make_unique<std::vector<raster::Bitmap>>(replay.upcoming(75));
    }
    static void TearDownTestSuite() {
        s_server.reset();
        s_title.reset();
        set_wine_frame(false);
    }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(require_wine_run());
        ASSERT_TRUE(s_server) << "Xvfb cannot be started";
        m_server = &*s_server;
        m_logs = wine_logs();
        m_reference = support::Clock::now();
    }

    // Starts the game and waits until its window shows a picture of the title.
    void start_game(const std::string& log_name) {
        auto game =
            support::Process::start({"wine", (windows_build() / "bin" / "davizo.exe").string()},
                                    {{"DISPLAY", m_server->display()}, {"WINEDEBUG", "-all"}},
                                    (m_logs / log_name).string());
        ASSERT_TRUE(game);
        m_game.emplace(std::move(*game));
        auto window = m_server->wait_for_window(kCaption, kWindowTimeout);
        ASSERT_TRUE(window) << m_game->standard_error();
        m_window = *window;
        auto const geometry = m_server->geometry(m_window);
        ASSERT_TRUE(geometry);
        // The client area inside Wine's frame: the borders alike, the caption on top.
        m_client_x = (geometry->width - kClientSide) / 2;
        m_client_y = geometry->height - kClientSide - m_client_x;
        ASSERT_GT(m_client_y, 10) << "Wine draws no caption: " << geometry->width << " x "
                                  << geometry->height;
        auto const deadline = support::Clock::now() + 15s;
        while (support::Clock::now() < deadline) {
            auto first = sight();
            if (first && first->differing <= kMatchTolerance) {
                m_start = *first;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        FAIL() << "the window never showed the title";
    }

    std::optional<Sighting> sight() {
        auto const before = support::Clock::now();
        auto shot = m_server->capture(m_window);
        auto const after = support::Clock::now();
        if (!shot || shot->size.width < m_client_x + kClientSide ||
            shot->size.height < m_client_y + kClientSide)
            return std::nullopt;
        ui::Image client = ui::Image::filled({kClientSide, kClientSide}, ui::Rgba{});
        for (int y = 0; y < kClientSide; ++y)
            for (int x = 0; x < kClientSide; ++x)
                client.set(x, y, shot->at(m_client_x + x, m_client_y + y));
        std::vector<int> differing;
        for (const raster::Bitmap& picture : *s_title)
            differing.push_back(differing_pixels(client, picture));
        int const best = *std::min_element(differing.begin(), differing.end());
        Sighting sighting;
        sighting.milliseconds =
            std::chrono::duration<double, std::milli>((before - m_reference) + (after - before) / 2)
                .count();
        sighting.differing = best;
        sighting.first_tick = std::numeric_limits<int>::max();
        sighting.last_tick = -1;
        for (int tick = 0; tick < static_cast<int>(differing.size()); ++tick)
            if (differing[tick] <= best + kNearPicture) {
                sighting.first_tick = std::min(sighting.first_tick, tick);
                sighting.last_tick = std::max(sighting.last_tick, tick);
            }
        return sighting;
    }

    // Grabs every 100 ms for `duration`, calling `between` before each.
    std::vector<Sighting> watch(std::chrono::milliseconds duration,
                                const std::function<void(int)>& between = {}) {
        std::vector<Sighting> seen;
        auto const end = support::Clock::now() + duration;
        for (int step = 0; support::Clock::now() < end; ++step) {
            if (between)
                between(step);
            if (auto s = sight())
                seen.push_back(*s);
            std::this_thread::sleep_for(100ms);
        }
        return seen;
    }

    // Every sighting's ticks within one tick of what the time elapsed since
    // the start gives; the title is to advance by `at_least` ticks over them.
    void expect_on_schedule(const std::vector<Sighting>& seen, int at_least,
                            const std::string& what) {
        ASSERT_FALSE(seen.empty()) << what << ": no grab";
        for (const Sighting& s : seen) {
            double const elapsed = (s.milliseconds - m_start.milliseconds) / kTickMilliseconds;
            double const low = m_start.first_tick + elapsed - 1;
            double const high = m_start.last_tick + elapsed + 1;
            EXPECT_TRUE(s.last_tick >= std::floor(low) && s.first_tick <= std::ceil(high))
                << what << ": at " << s.milliseconds - m_start.milliseconds << " ms after tick "
                << m_start.first_tick << " the window shows tick " << s.first_tick << ".."
                << s.last_tick << ", the clock says " << low + 1;
        }
        EXPECT_GE(seen.back().first_tick - seen.front().last_tick, at_least)
            << what << ": the title advances from tick " << seen.front().last_tick << " to "
            << seen.back().first_tick;
    }

    void open_window_menu() {
        ASSERT_TRUE(m_server->xdotool({"windowfocus", "--sync", std::to_string(m_window)}));
        ASSERT_TRUE(m_server->xdotool({"key", "alt+space"}));
        std::this_thread::sleep_for(200ms);
    }

    static std::optional<XServer> s_server;
    static std::unique_ptr<std::vector<raster::Bitmap>> s_title;
    XServer* m_server = nullptr;
    fs::path m_logs;
    support::Clock::time_point m_reference;
    std::optional<support::Process> m_game;
    unsigned long m_window = 0;
    int m_client_x = 0;
    int m_client_y = 0;
    Sighting m_start;
};

std::optional<XServer> e2e_wine_frame::s_server;
std::unique_ptr<std::vector<raster::Bitmap>> e2e_wine_frame::s_title;

// Each test starts the game afresh: the title lasts 75 ticks.
TEST_F(e2e_wine_frame, TheTitlePlaysOnWhileTheWindowMenuIsOpen) {
    ASSERT_NO_FATAL_FAILURE(start_game("frame-menu"));
    ASSERT_NO_FATAL_FAILURE(open_window_menu());
    std::vector<Sighting> const in_menu = watch(1s);
    // The menu drops over the client area: the grabs show it.
    ASSERT_FALSE(in_menu.empty());
    EXPECT_GT(in_menu.back().differing, 500) << "the window menu is not open";
    expect_on_schedule(in_menu, 15, "the menu open");
    ASSERT_TRUE(m_server->xdotool({"key", "Escape"}));
    std::this_thread::sleep_for(200ms);
    expect_on_schedule({*sight()}, 0, "the menu closed");
    ASSERT_TRUE(m_server->request_close(m_window));
    EXPECT_EQ(m_game->wait_for_exit(15s), 0) << m_game->standard_error();
}

TEST_F(e2e_wine_frame, TheTitlePlaysOnAndIsPaintedWhileTheCaptionIsDragged) {
    ASSERT_NO_FATAL_FAILURE(start_game("frame-drag"));
    // Held at the caption's middle and dragged 8 px a step for a second.
    auto const before = m_server->geometry(m_window);
    ASSERT_TRUE(before);
    int const x = before->x + before->width / 2;
    int const y = before->y + m_client_y / 2;
    ASSERT_TRUE(m_server->xdotool({"mousemove", std::to_string(x), std::to_string(y)}));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(m_server->xdotool({"mousedown", "1"}));
    std::vector<Sighting> const in_drag = watch(1s, [&](int step) {
        m_server->xdotool({"mousemove", std::to_string(x + 8 * (step + 1)), std::to_string(y)});
    });
    auto const moved = m_server->geometry(m_window);
    ASSERT_TRUE(m_server->xdotool({"mouseup", "1"}));
    ASSERT_TRUE(moved);
    EXPECT_GT(moved->x, before->x) << "the drag moves the window";
    expect_on_schedule(in_drag, 15, "the caption dragged");
    for (const Sighting& s : in_drag)
        EXPECT_LE(s.differing, kMatchTolerance)
            << "painted while dragged, at " << s.milliseconds << " ms";

    ASSERT_TRUE(m_server->request_close(m_window));
    EXPECT_EQ(m_game->wait_for_exit(15s), 0) << m_game->standard_error();
}

TEST_F(e2e_wine_frame, ACloseAskedForWhileTheWindowMenuIsOpenEndsTheProgramWithZero) {
    ASSERT_NO_FATAL_FAILURE(start_game("frame-close"));
    ASSERT_NO_FATAL_FAILURE(open_window_menu());
    auto const in_menu = sight();
    ASSERT_TRUE(in_menu);
    EXPECT_GT(in_menu->differing, 500) << "the window menu is not open";
    // The menu stays open: nothing dismisses it but the close.
    ASSERT_TRUE(m_server->request_close(m_window));
    EXPECT_EQ(m_game->wait_for_exit(5s), 0) << m_game->standard_error();
    EXPECT_TRUE(m_server->windows_named(kCaption).empty());
}

} // namespace
} // namespace e2e
