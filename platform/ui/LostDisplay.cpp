#include "platform/ui/LostDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <unistd.h>

namespace ui {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using IOErrorHandler = int (*)(Display*);
using SetIOErrorHandlerFunction = IOErrorHandler (*)(IOErrorHandler);

// Xlib forbids returning from this handler, and the program's state is
// beyond saving: say so plainly and end at once, without running exit
// handlers that would talk to the dead connection again.
int on_lost_display(Display*) {
    const char* line = kLostDisplayLine;
    [[maybe_unused]] ssize_t a = write(STDERR_FILENO, line, std::strlen(line));
    [[maybe_unused]] ssize_t b = write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

} // namespace

void watch_for_lost_display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    // The same library SDL loaded, reached through SDL's loader; it stays
    // loaded for as long as SDL uses it, so the handle is not closed here.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib)
        return;
    auto set_handler =
        reinterpret_cast<SetIOErrorHandlerFunction>(SDL_LoadFunction(xlib, "XSetIOErrorHandler"));
    if (set_handler)
        set_handler(&on_lost_display);
}

#else

void watch_for_lost_display(SDL_Window*) {}

#endif

} // namespace ui
