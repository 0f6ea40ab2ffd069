#pragma once

// The keys a control is told about. The movie's text fields edit with these
// and nothing else; printable characters arrive separately as text input,
// already composed by the keyboard layout.

#include "base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

enum class Key : unsigned char {
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Enter,
    Tab,
    Escape,
    Insert,
    Space,      // also typed as text: a field takes the character, a focused button the press
    F11,        // the window's own: fullscreen and back
    CtrlLetter, // Ctrl held with a letter key; the letter is in KeyPress::letter
};

// The modifier keys held with a key, as bits of KeyPress::modifiers.
inline constexpr std::uint8_t kShift = 1;
inline constexpr std::uint8_t kCtrl = 2;

struct KeyPress {
    Key key = Key::Escape;
    char letter = 0;            // 'A' to 'Z' for Key::CtrlLetter, otherwise 0
    std::uint8_t modifiers = 0; // kShift, kCtrl (implied by Key::CtrlLetter)

    bool shift() const { return (modifiers & kShift) != 0; }
    bool ctrl() const { return (modifiers & kCtrl) != 0 || key == Key::CtrlLetter; }

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// A Ctrl+letter press; `letter` in either case.
KeyPress ctrl_key(char letter);

// "Backspace", "Delete", "Left", "Right", "Home", "End", "Enter", "Tab",
// "Escape", "Insert", "Space", "Ctrl+A" ... "Ctrl+Z", each with "Ctrl+" and
// "Shift+" in front for the modifiers held ("Ctrl+Shift+Left").
std::string key_name(KeyPress key);

// The inverse of key_name. Letter case after "Ctrl+" is not significant;
// the modifiers may come in either order.
base::Result<KeyPress> parse_key_name(std::string_view name);

} // namespace ui
