/*
 * Converts between UTF-8 and wide strings by way of std::u16string, since base's codec works on
 * char16_t units, and builds readable text from the calling thread's last error code.
 */
#include "platform/ui/Win32Text.h"

#include "base/Utf16.h"

#include <windows.h>

namespace ui {

// wchar_t is a UTF-16 unit on Windows; the conversion is base's, the one
// codec of the program.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::wstring to_wide(std::string_view utf8) {
    std::u16string const units = base::utf8_to_utf16(utf8);
    return std::wstring(units.begin(), units.end());
}

std::string to_utf8(std::wstring_view utf16) {
    std::u16string const units(utf16.begin(), utf16.end());
    return base::utf16_to_utf8(units);
}

std::string last_error_text() {
    // Read before anything else, since later calls may replace the code.
    DWORD const code = GetLastError();
    wchar_t* text = nullptr;
    DWORD const length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = length > 0 ? to_utf8(std::wstring_view(text, length)) : std::string();
    if (text)
        LocalFree(text);
    // System messages end in a line break. If nothing is left after trimming, the number is given
    // instead, as in "error 5".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return out.empty() ? "error " + std::to_string(code) : out;
}

} // namespace ui
