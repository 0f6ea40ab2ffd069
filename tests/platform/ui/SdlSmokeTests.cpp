// The real window on a real (or virtual) X display. Skipped without DISPLAY;
// run under xvfb-run to exercise it.

#include "platform/ui/MainIcon.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/WindowSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(ui_sdl, OpensTheFixedWindowTicksAndCloses) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display; run under xvfb-run";
    SdlBackend backend;
    WindowSystem windows(backend);
    WindowId top = windows
                       .create_window(
                           TopLevelDescription{
                               "davizo by Zorize", 192, 114, {398, 398}, kButtonFace, main_icon()},
                           {})
                       .value();

    int ticks = 0;
    bool resizable = true;
    Size window_size;
    std::string title;
    double scale = 0;
    bool focused = false;
    WindowId control =
        windows
            .create_child(
                top, Rect{0, 0, 400, 400},
                [&](WindowId self, const Message& message) {
                    if (std::holds_alternative<FocusGained>(message))
                        focused = true;
                    if (std::holds_alternative<Paint>(message)) {
                        ASSERT_TRUE(windows.present(
                            self, Image::filled(windows.device_size(self), Rgba{0, 0, 255, 255})));
                    } else if (std::holds_alternative<Timer>(message)) {
                        SDL_Window* window = backend.native_window();
                        ASSERT_NE(window, nullptr);
                        resizable = SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE;
                        SDL_GetWindowSize(window, &window_size.width, &window_size.height);
                        title = SDL_GetWindowTitle(window);
                        scale = windows.device_scale();
                        windows.invalidate(self);
                        if (++ticks == 3) {
                            SDL_Event quit{};
                            quit.type = SDL_QUIT;
                            SDL_PushEvent(&quit);
                        }
                    }
                })
            .value();
    windows.set_timer(control, 1, 50ms);
    EXPECT_EQ(windows.run(), 0);

    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(resizable);
    EXPECT_EQ(window_size, (Size{398, 398}));
    EXPECT_EQ(title, "davizo by Zorize");
    EXPECT_GE(scale, 1.0);
    EXPECT_TRUE(focused);                        // the control has the keyboard without a click
    EXPECT_EQ(backend.native_window(), nullptr); // closing took the window away
}

} // namespace
} // namespace ui
