/*
 * Turns single Win32 window messages into the toolkit's events: mouse positions in logical pixels,
 * counted presses, keys with modifiers, and typed text as UTF-8. translate_message picks the case
 * and hands presses, key downs and characters to helpers. Most messages are translated on their
 * own, but click counting and surrogate pairs depend on earlier ones, so the caller must pass the
 * same InputState each time and keep messages in order.
 */
#include "platform/ui/Win32Input.h"

#include "platform/ui/Win32Text.h"

#include <windows.h>
#include <windowsx.h>

#include <cstdlib>

namespace ui {

namespace {

// The GET_ macros read signed coordinates, so a point left of or above the client area stays
// negative: x = -3 at scale 1.5 gives -2.0. The scale must not be zero.
Point to_logical(LPARAM lparam, double scale) {
    return Point{GET_X_LPARAM(lparam) / scale, GET_Y_LPARAM(lparam) / scale};
}

// GetKeyState answers as of the message being handled, not the keyboard's present state, so
// modifiers match their key press even when messages queue up. The high bit means down.
bool held(int virtual_key) {
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

std::optional<Key> named_key(WPARAM virtual_key) {
    switch (virtual_key) {
    case VK_BACK:
        return Key::Backspace;
    case VK_DELETE:
        return Key::Delete;
    case VK_LEFT:
        return Key::Left;
    case VK_RIGHT:
        return Key::Right;
    case VK_HOME:
        return Key::Home;
    case VK_END:
        return Key::End;
    case VK_RETURN:
        return Key::Enter;
    case VK_TAB:
        return Key::Tab;
    case VK_ESCAPE:
        return Key::Escape;
    case VK_INSERT:
        return Key::Insert;
    case VK_SPACE:
        return Key::Space;
    case VK_F11:
        return Key::F11;
    default:
        return std::nullopt;
    }
}

std::optional<KeyPress> key_of(WPARAM virtual_key) {
    // Ctrl with a letter is a command whatever else is held (Ctrl+Shift+C
    // copies too), but not AltGr, which Windows reports as Ctrl+Alt: AltGr
    // composes characters, which come as WM_CHAR.
    if (held(VK_CONTROL) && !held(VK_MENU) && virtual_key >= 'A' && virtual_key <= 'Z')
        return ctrl_key(static_cast<char>(virtual_key));
    auto key = named_key(virtual_key);
    // A plain letter ends here without an event; its text comes through WM_CHAR.
    if (!key)
        return std::nullopt;
    std::uint8_t modifiers = 0;
    if (held(VK_SHIFT))
        modifiers |= kShift;
    if (held(VK_CONTROL))
        modifiers |= kCtrl;
    return KeyPress{*key, 0, modifiers};
}

// Presses of the same button within the system's double-click time and
// rectangle count up: 2 for a double click, 3 for a triple click.
ButtonDown press(LPARAM lparam, WPARAM wparam, MouseButton button, double scale,
                 InputState& state) {
    // Kept in unscaled client pixels, since the system's double-click metrics are compared with
    // them directly.
    int const x = GET_X_LPARAM(lparam);
    int const y = GET_Y_LPARAM(lparam);
    long const time = GetMessageTime();
    bool const close_by = std::abs(x - state.last_x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                          std::abs(y - state.last_y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A negative difference turns into a huge unsigned value, which starts a new count.
    bool const soon = static_cast<unsigned long>(time - state.last_time) <= GetDoubleClickTime();
    // The count runs 1, 2, 3 and then 1 again, so a fourth quick press is a single click. Each
    // press is measured against the one before it, not the first of the series.
    state.clicks = state.clicks > 0 && button == state.last_button && close_by && soon
                       ? state.clicks % 3 + 1
                       : 1;
    state.last_button = button;
    state.last_time = time;
    state.last_x = x;
    state.last_y = y;
    std::uint8_t modifiers = 0;
    if (wparam & MK_SHIFT)
        modifiers |= kShift;
    if (wparam & MK_CONTROL)
        modifiers |= kCtrl;
    return ButtonDown{to_logical(lparam, scale), button, state.clicks, modifiers};
}

// A character beyond U+FFFF takes two WM_CHAR messages: U+1F600 comes as 0xD83D, held without an
// event, then 0xDE00, which completes the pair. Any other unit in between discards the held half.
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

// An empty result doesn't always mean the message was ignored: a high surrogate gives no event yet
// changes the state.
std::optional<Event> translate_message(unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam, double scale, InputState& state) {
    auto const w = static_cast<WPARAM>(wparam);
    auto const l = static_cast<LPARAM>(lparam);
    switch (message) {
    case WM_MOUSEMOVE:
        return MouseMove{to_logical(l, scale)};
    case WM_MOUSELEAVE:
        return PointerLeft{};
    case WM_LBUTTONDOWN:
        return press(l, w, MouseButton::Left, scale, state);
    case WM_MBUTTONDOWN:
        return press(l, w, MouseButton::Middle, scale, state);
    case WM_RBUTTONDOWN:
        return press(l, w, MouseButton::Right, scale, state);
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
        return character(static_cast<wchar_t>(w), state.high_surrogate);
    case WM_SETFOCUS:
        return FocusGained{};
    case WM_KILLFOCUS:
        return FocusLost{};
    default:
        return std::nullopt;
    }
}

} // namespace ui
