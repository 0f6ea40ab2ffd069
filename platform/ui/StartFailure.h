#pragma once

// Why the window could not be opened, in words the person at the screen
// can act on: which display was missing or out of reach, or what the
// window system said when it refused the window.

#include <string>
#include <string_view>

namespace ui {

// The display variables the window system is found by, as the process
// sees them (empty when unset).
struct DisplayNames {
    std::string x11;     // DISPLAY
    std::string wayland; // WAYLAND_DISPLAY
};
DisplayNames display_names_from_environment();

// No display could be opened on `names`.
std::string no_display_reason(const DisplayNames& names);
// The display is there but would not give the window (`detail`: its reason).
std::string refused_window_reason(std::string_view detail);

} // namespace ui
