#pragma once

// The program's icon, "MAINICON": one 32 x 32 image in the classic
// 16-colour palette, a large yellow numeral 7 beside a blue and green globe
// struck by a yellow lightning bolt. It is painted by code from a few
// polygons and circles, so there is no image file to keep in step.

#include "base/Result.h"
#include "platform/ui/Image.h"

#include <array>
#include <string>

namespace ui {

inline constexpr int kIconSize = 32;

// The 16 colours of the classic palette, in the platform's order.
inline constexpr std::array<Rgba, 16> kClassicPalette{{
    {0x00, 0x00, 0x00, 0xFF}, // black
    {0x80, 0x00, 0x00, 0xFF}, // maroon
    {0x00, 0x80, 0x00, 0xFF}, // green
    {0x80, 0x80, 0x00, 0xFF}, // olive
    {0x00, 0x00, 0x80, 0xFF}, // navy
    {0x80, 0x00, 0x80, 0xFF}, // purple
    {0x00, 0x80, 0x80, 0xFF}, // teal
    {0xC0, 0xC0, 0xC0, 0xFF}, // silver
    {0x80, 0x80, 0x80, 0xFF}, // grey
    {0xFF, 0x00, 0x00, 0xFF}, // red
    {0x00, 0xFF, 0x00, 0xFF}, // lime
    {0xFF, 0xFF, 0x00, 0xFF}, // yellow
    {0x00, 0x00, 0xFF, 0xFF}, // blue
    {0xFF, 0x00, 0xFF, 0xFF}, // fuchsia
    {0x00, 0xFF, 0xFF, 0xFF}, // aqua
    {0xFF, 0xFF, 0xFF, 0xFF}, // white
}};

// Transparent pixels (the icon's mask) are {0, 0, 0, 0}.
inline constexpr Rgba kTransparent{0, 0, 0, 0};

// 32 x 32 RGBA; every opaque pixel is one of kClassicPalette.
Image main_icon();

// The icon as raw RGBA bytes (32 * 32 * 4, rows top first) at `path`, for
// converting into the desktop's icon.
base::Status write_main_icon_rgba(const std::string& path);

} // namespace ui
