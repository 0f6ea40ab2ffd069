#pragma once

// Stand-in for the library's Screen object, reduced to the one thing the
// controls need before they have a window: the screen's logical pixels per
// inch, for HIMETRIC sizes. TApplication sets it from its window host.

namespace vcl {

int screen_pixels_per_inch();
void set_screen_pixels_per_inch(int ppi);

} // namespace vcl
