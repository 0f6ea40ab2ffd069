#pragma once

// The scale a desktop asks of its windows when the video driver does not
// scale them itself. SDL 2 on X11 gives windows in device pixels; the
// desktop's scale is only published as the "Xft.dpi" resource (96 dpi is
// unscaled), which toolkits read and apply themselves, so this window does too.

#include <optional>
#include <string_view>

struct SDL_Window;

namespace ui {

// The value of "Xft.dpi" in an X resource database text (lines "name:\tvalue").
std::optional<double> parse_xft_dpi(std::string_view resources);

// 96 dpi per unit of scale, to the nearest quarter, never below 1 (a window
// is not shrunk) nor above 4.
double scale_for_dpi(double dpi);

// The scale the X11 desktop of `window` asks for; 1 elsewhere or when it says nothing.
double x11_desktop_scale(SDL_Window* window);

} // namespace ui
