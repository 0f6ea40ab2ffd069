#pragma once

// The pointer as the X server shows it, through the XFixes extension: how a
// test tells whether a program hid the system pointer over its window.
// Apart from the tests, since Xlib's macros clash with GoogleTest's names.

#include <optional>
#include <string>

namespace e2e {

// How many pixels of the pointer's current image on `display` (":N") are
// not fully transparent; nothing when the display cannot be asked.
std::optional<int> visible_pointer_pixels(const std::string& display);

} // namespace e2e
