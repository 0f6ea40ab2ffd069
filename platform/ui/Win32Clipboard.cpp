/*
 * Moves UTF-8 text in and out of the system clipboard as UTF-16, and keeps the primary selection
 * in a plain string that never reaches Windows. Reading and writing both open the clipboard with a
 * hidden window that owner() makes on first need and the destructor destroys. A clipboard that
 * cannot be opened reads as empty text, and a copy to it is dropped.
 */
#include "platform/ui/Win32Clipboard.h"

#include "platform/ui/Win32Text.h"

#include <windows.h>

#include <cstring>

namespace ui {

Win32Clipboard::~Win32Clipboard() {
    if (m_owner)
        DestroyWindow(m_owner);
}

HWND Win32Clipboard::owner() {
    if (!m_owner)
        m_owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    return m_owner;
}

std::string Win32Clipboard::text(Selection selection) {
    if (selection == Selection::Primary)
        return m_primary;
    // The format check comes first, so a clipboard without text is not opened and needs no window.
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner()))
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

void Win32Clipboard::set_text(Selection selection, std::string_view text) {
    if (selection == Selection::Primary) {
        m_primary = std::string(text);
        return;
    }
    std::wstring const units = to_wide(text);
    // One unit more than the text, for the ending zero: "hi" takes 3 units, 6 bytes.
    HGLOBAL const block = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(wchar_t));
    if (!block)
        return;
    if (auto* out = static_cast<wchar_t*>(GlobalLock(block))) {
        std::memcpy(out, units.c_str(), (units.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
    }
    if (!OpenClipboard(owner())) {
        GlobalFree(block);
        return;
    }
    // Emptying makes the window given to OpenClipboard the owner, so it comes between opening and
    // setting.
    EmptyClipboard();
    // The clipboard owns the block once it is set.
    if (!SetClipboardData(CF_UNICODETEXT, block))
        GlobalFree(block);
    CloseClipboard();
}

} // namespace ui
