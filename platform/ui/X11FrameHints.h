#pragma once

// Asks an X11 window manager for the fixed frame: border, caption and
// window menu, with move and close the only functions (no resize, no
// minimise, no maximise). Does nothing on other video drivers.

struct SDL_Window;

namespace ui {

// Call before the window is first shown; most window managers read the
// hints only when the window is mapped.
void apply_fixed_frame_hints(SDL_Window* window);

} // namespace ui
