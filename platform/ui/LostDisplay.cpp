#include "platform/ui/LostDisplay.h"

#include "platform/ui/X11Reach.h"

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
    // Xlib stays loaded for as long as SDL uses it, so the handle is kept.
    std::optional<X11Reach> x11 = reach_x11(window);
    if (!x11)
        return;
    if (auto set_handler = xlib_function<SetIOErrorHandlerFunction>(*x11, "XSetIOErrorHandler"))
        set_handler(&on_lost_display);
}

#else

void watch_for_lost_display(SDL_Window*) {}

#endif

} // namespace ui
