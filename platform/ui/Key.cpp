#include "platform/ui/Key.h"

#include <array>
#include <utility>

namespace ui {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 9> kNamedKeys{{
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Enter, "Enter"},
    {Key::Tab, "Tab"},
    {Key::Escape, "Escape"},
}};

constexpr std::string_view kCtrlPrefix = "Ctrl+";

char upper_letter(char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return c;
}

} // namespace

KeyPress ctrl_key(char letter) {
    char upper = upper_letter(letter);
    VERIFY(upper >= 'A' && upper <= 'Z');
    return KeyPress{Key::CtrlLetter, upper};
}

std::string key_name(KeyPress key) {
    if (key.key == Key::CtrlLetter)
        return std::string(kCtrlPrefix) + key.letter;
    for (auto [k, name] : kNamedKeys) {
        if (k == key.key)
            return std::string(name);
    }
    VERIFY(false);
    return {};
}

base::Result<KeyPress> parse_key_name(std::string_view name) {
    for (auto [k, key_text] : kNamedKeys) {
        if (name == key_text)
            return KeyPress{k, 0};
    }
    if (name.size() == kCtrlPrefix.size() + 1 &&
        name.substr(0, kCtrlPrefix.size()) == kCtrlPrefix) {
        char letter = upper_letter(name.back());
        if (letter >= 'A' && letter <= 'Z')
            return KeyPress{Key::CtrlLetter, letter};
    }
    return base::Error{"unknown key name \"" + std::string(name) + "\"", 0};
}

} // namespace ui
