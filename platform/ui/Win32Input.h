#pragma once

// Win32 window messages in the window system's terms: mouse messages with
// positions in logical pixels, the keys the program knows from WM_KEYDOWN,
// and the characters of WM_CHAR as UTF-8 text. Everything else is dropped.

#include "platform/ui/Backend.h"

#include <optional>

namespace ui {

// `scale`: device pixels per logical pixel. `high_surrogate` carries the
// first half of a character outside the basic plane from one WM_CHAR to the next.
std::optional<Event> translate_message(unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam, double scale,
                                       wchar_t& high_surrogate);

} // namespace ui
