/*
 * Checks that the window is an X11 one before loading Xlib, so a failure leaves no handle behind;
 * the caller unloads a returned one.
 */
#include "platform/ui/X11Reach.h"

#if defined(SDL_VIDEO_DRIVER_X11)

namespace ui {

std::optional<X11Reach> reach_x11(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return std::nullopt;
    return X11Reach{info.info.x11.display, info.info.x11.window, xlib};
}

} // namespace ui

#endif
