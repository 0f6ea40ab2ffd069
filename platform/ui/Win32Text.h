#pragma once

// Text between the program's UTF-8 and the UTF-16 that Win32's wide
// functions take, and the text of the last Win32 error.

#include <string>
#include <string_view>

namespace ui {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);
// GetLastError() as the system words it, or its number.
std::string last_error_text();

} // namespace ui
