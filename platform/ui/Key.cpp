/*
 * Turns key presses into names such as "Ctrl+Shift+Left" and back. Both directions search one
 * table, so a named key is written and read with the same spelling, while letters are handled
 * apart because they count only with Ctrl. Names are written with Ctrl before Shift but read in
 * either order.
 */
#include "platform/ui/Key.h"

#include <array>
#include <utility>

namespace ui {

namespace {

constexpr std::array<std::pair<Key, std::string_view>, 12> kNamedKeys{{
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Enter, "Enter"},
    {Key::Tab, "Tab"},
    {Key::Escape, "Escape"},
    {Key::Insert, "Insert"},
    {Key::Space, "Space"},
    {Key::F11, "F11"},
}};

constexpr std::string_view kCtrlPrefix = "Ctrl+";
constexpr std::string_view kShiftPrefix = "Shift+";

char upper_letter(char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    return c;
}

} // namespace

KeyPress ctrl_key(char letter) {
    char upper = upper_letter(letter);
    VERIFY(upper >= 'A' && upper <= 'Z');
    return KeyPress{Key::CtrlLetter, upper, kCtrl};
}

std::string key_name(KeyPress key) {
    std::string name;
    // True for CtrlLetter even with the kCtrl bit clear, so a letter's name never lacks its
    // prefix.
    if (key.ctrl())
        name += kCtrlPrefix;
    if (key.shift())
        name += kShiftPrefix;
    if (key.key == Key::CtrlLetter)
        return name + key.letter;
    for (auto [k, text] : kNamedKeys) {
        if (k == key.key)
            return name + std::string(text);
    }
    // Reached only by a key without a row in kNamedKeys, so a new Key needs one.
    VERIFY(false);
    return {};
}

base::Result<KeyPress> parse_key_name(std::string_view name) {
    std::uint8_t modifiers = 0;
    std::string_view rest = name;
    // Repeats until a pass strips nothing: "Shift+Ctrl+a" loses "Shift+" in the first pass and
    // "Ctrl+" in the second, leaving "a" with modifiers 3.
    for (bool more = true; more;) {
        more = false;
        for (auto [prefix, bit] :
             {std::pair{kCtrlPrefix, kCtrl}, std::pair{kShiftPrefix, kShift}}) {
            // Each prefix counts once and needs something after it: "Ctrl+Ctrl+A" leaves "Ctrl+A",
            // which matches no key and ends in the error.
            if (rest.size() > prefix.size() && rest.substr(0, prefix.size()) == prefix &&
                !(modifiers & bit)) {
                modifiers |= bit;
                rest.remove_prefix(prefix.size());
                more = true;
            }
        }
    }
    for (auto [k, key_text] : kNamedKeys) {
        if (rest == key_text)
            return KeyPress{k, 0, modifiers};
    }
    if ((modifiers & kCtrl) && rest.size() == 1) {
        char letter = upper_letter(rest.front());
        if (letter >= 'A' && letter <= 'Z')
            return KeyPress{Key::CtrlLetter, letter, modifiers};
    }
    return base::Error{"unknown key name \"" + std::string(name) + "\"", 0};
}

} // namespace ui
