// The Win32 clipboard for Win32Backend: text as CF_UNICODETEXT, which every
// Windows program reads and writes.

#include "platform/ui/Win32Backend.h"

#include "platform/ui/Win32Text.h"

#include <windows.h>

#include <cstring>

namespace ui {

std::string Win32Backend::clipboard_text() {
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(m_window))
        return {};
    std::string text;
    if (HANDLE const data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            // The block may be larger than its text; the text ends at its zero.
            std::size_t const capacity = GlobalSize(data) / sizeof(wchar_t);
            std::size_t length = 0;
            while (length < capacity && units[length] != L'\0')
                ++length;
            text = to_utf8(std::wstring_view(units, length));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Win32Backend::set_clipboard_text(std::string_view text) {
    std::wstring const units = to_wide(text);
    HGLOBAL const block = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(wchar_t));
    if (!block)
        return;
    if (auto* out = static_cast<wchar_t*>(GlobalLock(block))) {
        std::memcpy(out, units.c_str(), (units.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
    }
    if (!OpenClipboard(m_window)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // The clipboard owns the block once it is set.
    if (!SetClipboardData(CF_UNICODETEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

} // namespace ui
