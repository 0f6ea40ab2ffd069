#pragma once

// Stand-in for the platform's error box: a modal box with a title and a
// text and one button. Where no display can be opened the same message goes
// to standard error, so a failure is never silent.

#include <string_view>

namespace ui {

inline constexpr const char* kErrorBoxTitle = "Application Error";

// Shows the box without a parent window; usable before any window exists
// (an error during start-up) and after the window system has gone.
void show_message_box(std::string_view title, std::string_view text);

// The box with `title` and `text` as one line on standard error: "title: text".
void write_message_to_stderr(std::string_view title, std::string_view text);

} // namespace ui
