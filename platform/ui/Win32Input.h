#pragma once

// Win32 window messages in the window system's terms: mouse messages with
// positions in logical pixels and presses counted into double and triple
// clicks, the keys the program knows from WM_KEYDOWN with the Shift and
// Ctrl held, and the characters of WM_CHAR as UTF-8 text. Everything else
// is dropped.

#include "platform/ui/Backend.h"

#include <cstdint>
#include <optional>

namespace ui {

// What one message leaves for the next: the first half of a character
// outside the basic plane, and the last press for counting clicks.
struct InputState {
    wchar_t high_surrogate = 0;
    MouseButton last_button = MouseButton::Left;
    long last_time = 0; // the message time, milliseconds
    int last_x = 0;     // device pixels
    int last_y = 0;
    int clicks = 0;
};

// `scale`: device pixels per logical pixel.
std::optional<Event> translate_message(unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam, double scale, InputState& state);

} // namespace ui
