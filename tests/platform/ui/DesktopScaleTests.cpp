/*
 * Checks the two steps from the X resource text to a window scale: finding the `Xft.dpi` value,
 * then turning it into a quarter-step factor between 1 and 4.
 */
#include "platform/ui/DesktopScale.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(ui_desktop_scale, XftDpiIsReadFromTheResourceText) {
    EXPECT_EQ(parse_xft_dpi("Xft.dpi:\t192\n"), 192.0);
    EXPECT_EQ(
        parse_xft_dpi("Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:  120.5\nXft.hinting:\t1\n"),
        120.5);
    EXPECT_EQ(parse_xft_dpi("Xft.dpi:\t144"), 144.0); // no final newline
    // The name must match in case and start its line, and the value must be positive and finite;
    // 1e999 overflows a double.
    for (const char* nothing :
         {"", "\n\n", "Xft.dpix:\t96\n", "xft.dpi:\t96\n", "Xft.dpi:\n", "Xft.dpi:\tlarge\n",
          "Xft.dpi:\t-96\n", "Xft.dpi:\t0\n", "Xft.dpi:\t1e999\n", " Xft.dpi:\t96\n"})
        EXPECT_FALSE(parse_xft_dpi(nothing).has_value()) << nothing;
}

TEST(ui_desktop_scale, DpiBecomesAQuarterStepScaleNeverBelowOne) {
    // 100 / 96 is 1.04 and gives 1.0; 2000 / 96 is 20.8 and is held at 4.0.
    const std::vector<std::pair<double, double>> cases{
        {96, 1.0},  {100, 1.0}, {120, 1.25}, {144, 1.5}, {168, 1.75},
        {192, 2.0}, {288, 3.0}, {72, 1.0},   {1, 1.0},   {2000, 4.0},
    };
    for (auto [dpi, scale] : cases)
        EXPECT_EQ(scale_for_dpi(dpi), scale) << dpi;
}

} // namespace
} // namespace ui
