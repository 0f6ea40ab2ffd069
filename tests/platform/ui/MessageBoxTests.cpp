#include "platform/ui/MessageBox.h"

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

} // namespace
} // namespace ui
