// The real window on an X display: the one the tests were given (DISPLAY),
// or a private Xvfb. Skipped where neither can be had.

#include "X11Window.h"
#include "testing/XvfbServer.h"

#include "platform/ui/MainIcon.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/WindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ui {
namespace {

using namespace std::chrono_literals;
using support::XvfbServer;

// What the control saw of its window while the loop ran.
struct Observed {
    int ticks = 0;
    bool resizable = true;
    bool focused = false;
    Size window_size;
    std::string title;
    double scale = 0;
    Size control_device_size;
    std::vector<Point> moves;
    int exit_code = -1;
    bool closed = false;
    std::optional<std::string> x11_properties; // xprop's listing of the window
    std::optional<std::string> pixels;         // what the window showed, RGB
};

constexpr Rgba kControlColour{0, 0, 255, 255};

// Blue, but red in the columns and rows that lie past the 398 x 398 client
// area: those must never show.
Image control_image(Size size, double scale) {
    Image image = Image::filled(size, kControlColour);
    int visible = static_cast<int>(std::lround(398 * scale));
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            if (x >= visible || y >= visible)
                image.set(x, y, Rgba{255, 0, 0, 255});
        }
    }
    return image;
}

// The window showed the control's colour everywhere: nothing cut off leaked in.
void expect_all_control_colour(const Observed& seen) {
    if (!seen.pixels)
        return; // no ImageMagick to read the window back
    const std::string& rgb = *seen.pixels;
    ASSERT_EQ(rgb.size(), static_cast<std::size_t>(seen.window_size.width) *
                              static_cast<std::size_t>(seen.window_size.height) * 3);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        wrong += static_cast<std::uint8_t>(rgb[i]) != kControlColour.r ||
                 static_cast<std::uint8_t>(rgb[i + 1]) != kControlColour.g ||
                 static_cast<std::uint8_t>(rgb[i + 2]) != kControlColour.b;
    }
    EXPECT_EQ(wrong, 0u);
}

// Runs the game's window (398 x 398 client, the 400 x 400 control) for three
// frame ticks; at the first tick a pointer move to SDL window position
// (200, 100) is fed in, at the third a quit.
Observed run_form() {
    Observed seen;
    SdlBackend backend;
    WindowSystem windows(backend);
    WindowId top = windows
                       .create_window(
                           TopLevelDescription{
                               "davizo by Zorize", 192, 114, {398, 398}, kButtonFace, main_icon()},
                           {})
                       .value();
    auto control_procedure = [&](WindowId self, const Message& message) {
        if (std::holds_alternative<FocusGained>(message))
            seen.focused = true;
        if (const auto* move = std::get_if<MouseMove>(&message))
            seen.moves.push_back(move->point);
        if (std::holds_alternative<Paint>(message)) {
            seen.control_device_size = windows.device_size(self);
            ASSERT_TRUE(windows.present(
                self, control_image(seen.control_device_size, windows.device_scale())));
        }
        if (!std::holds_alternative<Timer>(message))
            return;
        SDL_Window* window = backend.native_window();
        ASSERT_NE(window, nullptr);
        seen.resizable = SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE;
        SDL_GetWindowSize(window, &seen.window_size.width, &seen.window_size.height);
        seen.title = SDL_GetWindowTitle(window);
        seen.scale = windows.device_scale();
        windows.invalidate(self);
        SDL_Event event{};
        if (seen.ticks == 1) // one frame has been shown by now
            seen.pixels = test::x11_window_pixels(window);
        if (++seen.ticks == 1) {
            seen.x11_properties = test::x11_window_properties(window);
            event.type = SDL_MOUSEMOTION;
            event.motion.windowID = SDL_GetWindowID(window);
            event.motion.x = 200;
            event.motion.y = 100;
            SDL_PushEvent(&event);
        } else if (seen.ticks == 3) {
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
        }
    };
    WindowId control = windows.create_child(top, Rect{0, 0, 400, 400}, control_procedure).value();
    windows.set_timer(control, 1, 50ms);
    seen.exit_code = windows.run();
    seen.closed = backend.native_window() == nullptr;
    return seen;
}

// Points DISPLAY at a server for as long as it lives, then puts back what
// was there, however the test ends (a skip returns early).
class UsingDisplay {
  public:
    explicit UsingDisplay(const XvfbServer& server) {
        if (const char* previous = std::getenv("DISPLAY"))
            m_previous = previous;
        setenv("DISPLAY", server.display().c_str(), 1);
    }
    ~UsingDisplay() {
        if (m_previous)
            setenv("DISPLAY", m_previous->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    UsingDisplay(const UsingDisplay&) = delete;
    UsingDisplay& operator=(const UsingDisplay&) = delete;

  private:
    std::optional<std::string> m_previous;
};

bool saw_move(const Observed& seen, Point point) {
    return std::find(seen.moves.begin(), seen.moves.end(), point) != seen.moves.end();
}

TEST(ui_sdl, OpensTheFixedWindowTicksAndCloses) {
    bool own_server = !std::getenv("DISPLAY");
    std::optional<XvfbServer> server = own_server ? XvfbServer::start() : std::nullopt;
    if (own_server && !server)
        GTEST_SKIP() << "no X display and no Xvfb to start";
    if (server)
        setenv("DISPLAY", server->display().c_str(), 1);
    Observed seen = run_form();
    EXPECT_EQ(seen.exit_code, 0);
    EXPECT_EQ(seen.ticks, 3);
    EXPECT_FALSE(seen.resizable);
    EXPECT_EQ(seen.title, "davizo by Zorize");
    EXPECT_TRUE(seen.focused); // the control has the keyboard without a click
    EXPECT_TRUE(seen.closed);  // closing took the window away
    if (seen.x11_properties) {
        const std::string& properties = *seen.x11_properties;
        // Motif hints: functions move and close only; border, title and menu.
        EXPECT_NE(properties.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a"),
                  std::string::npos)
            << properties;
        EXPECT_NE(properties.find("Icon (32 x 32)"), std::string::npos) << properties;
        if (seen.scale == 1.0) {
            EXPECT_NE(properties.find("minimum size: 398 by 398"), std::string::npos) << properties;
            EXPECT_NE(properties.find("maximum size: 398 by 398"), std::string::npos) << properties;
        }
    }
    expect_all_control_colour(seen);
    if (seen.scale == 1.0) {
        EXPECT_EQ(seen.window_size, (Size{398, 398}));
        EXPECT_EQ(seen.control_device_size, (Size{400, 400}));
        EXPECT_TRUE(saw_move(seen, Point{200, 100}));
    }
    if (server)
        unsetenv("DISPLAY");
}

TEST(ui_sdl, DesktopScaledByTwoGivesAWindowTwiceAsLargeInLogicalPixels) {
    // Only on a private server: the test sets the desktop's resources.
    std::optional<XvfbServer> server = XvfbServer::start("Xft.dpi:\t192\n");
    if (!server)
        GTEST_SKIP() << "no Xvfb (or no xprop) to start a scaled desktop";
    UsingDisplay const using_display(*server);

    Observed seen = run_form();
    EXPECT_EQ(seen.scale, 2.0);
    EXPECT_EQ(seen.window_size, (Size{796, 796}));
    EXPECT_EQ(seen.control_device_size, (Size{800, 800})); // drawn at native resolution
    EXPECT_TRUE(saw_move(seen, Point{100, 50}));           // the pointer in logical pixels
    expect_all_control_colour(seen);
}

// The colours the window shows inside and outside `area`: each the one colour
// found everywhere there, or nothing when the pixels differ.
struct Shown {
    std::optional<Rgba> inside;
    std::optional<Rgba> outside;
};

Shown shown_colours(const std::string& rgb, Size size, Rect area) {
    Shown shown;
    bool mixed_inside = false;
    bool mixed_outside = false;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            std::size_t at = (static_cast<std::size_t>(y) * size.width + x) * 3;
            Rgba colour{static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
                        static_cast<std::uint8_t>(rgb[at + 2]), 255};
            bool in = area.contains(Point{x + 0.5, y + 0.5});
            std::optional<Rgba>& seen = in ? shown.inside : shown.outside;
            bool& mixed = in ? mixed_inside : mixed_outside;
            if (seen && *seen != colour)
                mixed = true;
            seen = colour;
        }
    }
    if (mixed_inside)
        shown.inside.reset();
    if (mixed_outside)
        shown.outside.reset();
    return shown;
}

TEST(ui_sdl, APictureChangedInAPartShowsThatPartOverTheLastPicture) {
    std::optional<XvfbServer> server = XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "no Xvfb to start";
    UsingDisplay const using_display(*server);
    {
        constexpr Size kClient{398, 398};
        constexpr Rgba kGreen{0, 255, 0, 255};
        const Rect part{100, 50, 60, 40};
        SdlBackend backend;
        ASSERT_FALSE(
            backend.open({"davizo by Zorize", 192, 114, kClient, kButtonFace, {}}).is_error());
        backend.show();
        // Nothing shown yet: a part is not enough, the whole picture goes.
        Image first = Image::filled(kClient, kControlColour);
        backend.present_part(first, part);
        auto pixels = test::x11_window_pixels(backend.native_window());
        if (!pixels)
            GTEST_SKIP() << "no ImageMagick to read the window back";
        Shown before = shown_colours(*pixels, kClient, part);
        EXPECT_EQ(before.inside, kControlColour);
        EXPECT_EQ(before.outside, kControlColour);

        Image next = first;
        for (int y = part.y; y < part.bottom(); ++y)
            for (int x = part.x; x < part.right(); ++x)
                next.set(x, y, kGreen);
        backend.present_part(next, part);
        pixels = test::x11_window_pixels(backend.native_window());
        ASSERT_TRUE(pixels);
        Shown after = shown_colours(*pixels, kClient, part);
        EXPECT_EQ(after.inside, kGreen);
        EXPECT_EQ(after.outside, kControlColour);
    }
}

TEST(ui_sdl, APartStraightFromAControlsPixelsShowsInItsOwnColours) {
    std::optional<XvfbServer> server = XvfbServer::start();
    if (!server)
        GTEST_SKIP() << "no Xvfb to start";
    UsingDisplay const using_display(*server);
    {
        constexpr Size kClient{398, 398};
        // Red, green and blue all differ: a swap of channels shows.
        constexpr Rgba kPart{0x10, 0x80, 0xF0, 0xFF};
        const Rect changed{100, 50, 20, 20};
        SdlBackend backend;
        ASSERT_FALSE(
            backend.open({"davizo by Zorize", 192, 114, kClient, kButtonFace, {}}).is_error());
        backend.show();
        // The control's pixels: 40 x 30, their corner at (90, 45).
        Image control = Image::filled({40, 30}, kPart);
        ImageView const view{control.size, control.pixels.data()};
        EXPECT_FALSE(backend.present_direct(view, 90, 45, changed))
            << "nothing shown yet to lay a part over";
        backend.present(Image::filled(kClient, kControlColour));
        EXPECT_FALSE(backend.present_direct(view, 90, 45, Rect{80, 50, 20, 20}))
            << "a part reaching past the control's pixels";
        EXPECT_TRUE(backend.present_direct(view, 90, 45, changed));
        auto pixels = test::x11_window_pixels(backend.native_window());
        if (!pixels)
            GTEST_SKIP() << "no ImageMagick to read the window back";
        Shown shown = shown_colours(*pixels, kClient, changed);
        EXPECT_EQ(shown.inside, kPart);
        EXPECT_EQ(shown.outside, kControlColour);
    }
}

} // namespace
} // namespace ui
