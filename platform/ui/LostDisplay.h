#pragma once

// When the display goes away under a running window (the X server ends,
// the connection breaks), Xlib calls its fatal I/O error handler and exits
// the program, leaving only its own terse message. When another program
// destroys the window (`xdotool windowclose`), the next request on it
// fails and Xlib's default error handler prints the failed request and
// exits. This installs our handlers: one line of the program's own on
// standard error, then exit status 1, in both cases. Other X errors go on
// to the handler that was there before. Does nothing on other video
// drivers.

struct SDL_Window;

namespace ui {

// The lines the program prints when the display is lost or the window is
// destroyed from outside.
inline constexpr const char* kLostDisplayLine =
    "davizo: the connection to the display was lost (the X server went away); exiting";
inline constexpr const char* kDestroyedWindowLine =
    "davizo: the window was destroyed by another program; exiting";

// Call once the window exists, with the window SDL made on X11; call
// forget_watched_window() before destroying it, as then a request that
// fails on it is the program's own doing.
void watch_for_lost_display(SDL_Window* window);
void forget_watched_window();

} // namespace ui
