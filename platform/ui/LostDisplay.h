#pragma once

// When the display goes away under a running window (the X server ends,
// the connection breaks), Xlib calls its fatal I/O error handler and exits
// the program, leaving only its own terse message. This installs our
// handler: one line of the program's own on standard error, then exit
// status 1. Does nothing on other video drivers.

struct SDL_Window;

namespace ui {

// The line the program prints when the display is lost.
inline constexpr const char* kLostDisplayLine =
    "davizo: the connection to the display was lost (the X server went away); exiting";

// Call once the window exists, with the window SDL made on X11.
void watch_for_lost_display(SDL_Window* window);

} // namespace ui
