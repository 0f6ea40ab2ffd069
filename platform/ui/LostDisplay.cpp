#include "platform/ui/LostDisplay.h"

#include "platform/ui/X11Reach.h"

#include <cstring>
#include <unistd.h>

namespace ui {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

using IOErrorHandler = int (*)(Display*);
using SetIOErrorHandlerFunction = IOErrorHandler (*)(IOErrorHandler);
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFunction = ErrorHandler (*)(ErrorHandler);

// Xlib's error handlers are the process's own, like the window they watch.
Window g_window = 0;
ErrorHandler g_previous_handler = nullptr;

// Says `line` and ends at once, without running exit handlers that would
// talk to the display again.
[[noreturn]] void end_with(const char* line) {
    [[maybe_unused]] ssize_t a = write(STDERR_FILENO, line, std::strlen(line));
    [[maybe_unused]] ssize_t b = write(STDERR_FILENO, "\n", 1);
    _exit(1);
}

// Xlib forbids returning from this handler, and the program's state is
// beyond saving.
int on_lost_display(Display*) {
    end_with(kLostDisplayLine);
}

// A request on the window failing because the window is gone: it cannot
// come back, and every later frame would fail the same way.
int on_error(Display* display, XErrorEvent* error) {
    if (g_window != 0 && error->resourceid == g_window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable))
        end_with(kDestroyedWindowLine);
    return g_previous_handler ? g_previous_handler(display, error) : 0;
}

} // namespace

void watch_for_lost_display(SDL_Window* window) {
    // Xlib stays loaded for as long as SDL uses it, so the handle is kept.
    std::optional<X11Reach> x11 = reach_x11(window);
    if (!x11)
        return;
    if (auto set_handler = xlib_function<SetIOErrorHandlerFunction>(*x11, "XSetIOErrorHandler"))
        set_handler(&on_lost_display);
    if (auto set_handler = xlib_function<SetErrorHandlerFunction>(*x11, "XSetErrorHandler")) {
        g_window = x11->window;
        ErrorHandler const previous = set_handler(&on_error);
        if (previous != &on_error)
            g_previous_handler = previous;
    }
}

void forget_watched_window() {
    g_window = 0;
}

#else

void watch_for_lost_display(SDL_Window*) {}
void forget_watched_window() {}

#endif

} // namespace ui
