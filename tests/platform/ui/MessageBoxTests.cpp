#include "platform/ui/MessageBox.h"
#include "platform/ui/SdlBackend.h"
#include "platform/ui/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ui {
namespace {

TEST(ui_message_box, WithoutADisplayTheMessageGoesToStandardError) {
    // No display to open: the box cannot appear, so the text must not be lost.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    show_message_box(kErrorBoxTitle, "Class not registered");
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "Application Error: Class not registered\n");
}

TEST(ui_message_box, NoDisplayEndsTheLoopWithAnErrorOnStandardError) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    SdlBackend backend;
    WindowSystem windows(backend);
    windows
        .create_window(
            TopLevelDescription{"davizo by Zorize", 192, 114, {398, 398}, kButtonFace, {}}, {})
        .value();
    auto shown = windows.show();
    if (!shown.is_error())
        GTEST_SKIP() << "SDL found a display device without a display server (a console?)";
    EXPECT_EQ(shown.error().reason, "no display to open the window on (DISPLAY is not set)");

    // The loop meets the same failure and reports it where it can.
    testing::internal::CaptureStderr();
    int exit_code = windows.run();
    std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit_code, 1);
    // (Other libraries may have written their own complaints first.)
    EXPECT_NE(written.find("Application Error: no display to open the window on"),
              std::string::npos)
        << written;
}

} // namespace
} // namespace ui
