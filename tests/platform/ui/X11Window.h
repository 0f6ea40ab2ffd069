#pragma once

// What the X server holds of an SDL window, read by the X utilities as
// another client would see it, for the tests of the real window.

#include <optional>
#include <string>

struct SDL_Window;

namespace ui::test {

// xprop's listing of the window's frame hints, icon and size hints; nothing
// off X11 or without xprop.
std::optional<std::string> x11_window_properties(SDL_Window* window);
// What the window shows, read back from the X server by ImageMagick's
// import: 3 bytes (R, G, B) a pixel, rows top first; nothing without it.
std::optional<std::string> x11_window_pixels(SDL_Window* window);

} // namespace ui::test
