#pragma once

// Xlib reached from an SDL window: the window's display and X window from
// SDL's window-manager info, and Xlib itself through SDL's loader, so the
// program links against SDL only. Only built where SDL has its X11 driver.

#include <SDL.h>
#include <SDL_syswm.h>

#include <optional>

#if defined(SDL_VIDEO_DRIVER_X11)

namespace ui {

struct X11Reach {
    Display* display = nullptr;
    Window window = 0;
    void* xlib = nullptr; // SDL_LoadObject's handle to the library SDL uses
};

// Nothing when `window` is not an X11 window or Xlib cannot be loaded.
std::optional<X11Reach> reach_x11(SDL_Window* window);

// A function of Xlib by name, as the type the caller gives it.
template <typename Function> Function xlib_function(const X11Reach& reach, const char* name) {
    return reinterpret_cast<Function>(SDL_LoadFunction(reach.xlib, name));
}

} // namespace ui

#endif
