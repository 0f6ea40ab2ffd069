#include "platform/ui/Win32Input.h"

#include "platform/ui/Win32Text.h"

#include <windows.h>
#include <windowsx.h>

namespace ui {

namespace {

Point to_logical(LPARAM lparam, double scale) {
    return Point{GET_X_LPARAM(lparam) / scale, GET_Y_LPARAM(lparam) / scale};
}

bool held(int virtual_key) {
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

std::optional<KeyPress> key_of(WPARAM virtual_key) {
    // Ctrl with a letter, but not AltGr (which Windows reports as Ctrl+Alt):
    // AltGr composes characters, which come as WM_CHAR.
    if (held(VK_CONTROL) && !held(VK_MENU) && virtual_key >= 'A' && virtual_key <= 'Z')
        return ctrl_key(static_cast<char>(virtual_key));
    switch (virtual_key) {
    case VK_BACK:
        return KeyPress{Key::Backspace};
    case VK_DELETE:
        return KeyPress{Key::Delete};
    case VK_LEFT:
        return KeyPress{Key::Left};
    case VK_RIGHT:
        return KeyPress{Key::Right};
    case VK_HOME:
        return KeyPress{Key::Home};
    case VK_END:
        return KeyPress{Key::End};
    case VK_RETURN:
        return KeyPress{Key::Enter};
    case VK_TAB:
        return KeyPress{Key::Tab};
    case VK_ESCAPE:
        return KeyPress{Key::Escape};
    default:
        return std::nullopt;
    }
}

std::optional<Event> character(wchar_t unit, wchar_t& high_surrogate) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        high_surrogate = unit;
        return std::nullopt;
    }
    wchar_t const high = high_surrogate;
    high_surrogate = 0;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (high == 0)
            return std::nullopt; // half a character
        wchar_t const pair[2] = {high, unit};
        return TextInput{to_utf8(std::wstring_view(pair, 2))};
    }
    // Control characters (Backspace, Enter, Ctrl+letters) are keys, told
    // by WM_KEYDOWN; only characters that print are text.
    if (unit < 0x20 || unit == 0x7F)
        return std::nullopt;
    return TextInput{to_utf8(std::wstring_view(&unit, 1))};
}

} // namespace

std::optional<Event> translate_message(unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam, double scale,
                                       wchar_t& high_surrogate) {
    auto const w = static_cast<WPARAM>(wparam);
    auto const l = static_cast<LPARAM>(lparam);
    switch (message) {
    case WM_MOUSEMOVE:
        return MouseMove{to_logical(l, scale)};
    case WM_MOUSELEAVE:
        return PointerLeft{};
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return ButtonDown{to_logical(l, scale), MouseButton::Left};
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return ButtonDown{to_logical(l, scale), MouseButton::Middle};
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        return ButtonDown{to_logical(l, scale), MouseButton::Right};
    case WM_LBUTTONUP:
        return ButtonUp{to_logical(l, scale), MouseButton::Left};
    case WM_MBUTTONUP:
        return ButtonUp{to_logical(l, scale), MouseButton::Middle};
    case WM_RBUTTONUP:
        return ButtonUp{to_logical(l, scale), MouseButton::Right};
    case WM_KEYDOWN:
        if (auto key = key_of(w))
            return KeyDown{*key};
        return std::nullopt;
    case WM_CHAR:
        return character(static_cast<wchar_t>(w), high_surrogate);
    case WM_SETFOCUS:
        return FocusGained{};
    case WM_KILLFOCUS:
        return FocusLost{};
    default:
        return std::nullopt;
    }
}

} // namespace ui
