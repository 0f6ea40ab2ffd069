#pragma once

// The keys a control is told about. The movie's text fields edit with these
// and nothing else; printable characters arrive separately as text input,
// already composed by the keyboard layout.

#include "base/Result.h"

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
    CtrlLetter, // Ctrl held with a letter key; the letter is in KeyPress::letter
};

struct KeyPress {
    Key key = Key::Escape;
    char letter = 0; // 'A' to 'Z' for Key::CtrlLetter, otherwise 0

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// A Ctrl+letter press; `letter` in either case.
KeyPress ctrl_key(char letter);

// "Backspace", "Delete", "Left", "Right", "Home", "End", "Enter", "Tab",
// "Escape", "Ctrl+A" ... "Ctrl+Z".
std::string key_name(KeyPress key);

// The inverse of key_name. Letter case after "Ctrl+" is not significant.
base::Result<KeyPress> parse_key_name(std::string_view name);

} // namespace ui
