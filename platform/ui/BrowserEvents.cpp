#include "platform/ui/BrowserEvents.h"

namespace ui {

namespace {

// The letter of a Ctrl+letter press: the layout's own letter where it is a
// Latin one, else the key's place on the keyboard (Ctrl+C on a Cyrillic
// layout is still copy), as desktop programs do.
std::optional<char> letter_of(const BrowserKeyEvent& event) {
    if (event.key.size() == 1) {
        char const c = event.key[0];
        if (c >= 'a' && c <= 'z')
            return static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z')
            return c;
    }
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key" && event.code[3] >= 'A' &&
        event.code[3] <= 'Z')
        return event.code[3];
    return std::nullopt;
}

std::optional<Key> named_key(std::string_view key) {
    struct Named {
        std::string_view name;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"Backspace", Key::Backspace}, {"Delete", Key::Delete}, {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},    {"Home", Key::Home},     {"End", Key::End},
        {"Enter", Key::Enter},         {"Tab", Key::Tab},       {"Escape", Key::Escape},
        {"Insert", Key::Insert},       {" ", Key::Space},
    };
    for (const Named& named : kNamed)
        if (named.name == key)
            return named.key;
    return std::nullopt;
}

} // namespace

BrowserKey translate_key(const BrowserKeyEvent& event) {
    // Alt with a key is the browser's (Alt+Left goes back); Ctrl+Alt is
    // AltGr on many layouts, a character, which comes as input.
    if (event.alt)
        return {};
    bool const ctrl = event.ctrl || event.meta;
    auto const modifiers =
        static_cast<std::uint8_t>((ctrl ? kCtrl : 0) | (event.shift ? kShift : 0));
    if (auto key = named_key(event.key)) {
        KeyPress const press{*key, 0, modifiers};
        if (*key == Key::Insert) {
            if (event.shift && !ctrl) // paste: the paste event brings the text
                return {};
            return {press, false}; // Ctrl+Insert copies: the copy event follows
        }
        if (*key == Key::Delete && event.shift && !ctrl)
            return {press, false}; // cut: the cut event follows
        if (*key == Key::Space)
            return {press, false}; // the keyboard's field takes the character too
        return {press, true};
    }
    if (!ctrl)
        return {};
    auto letter = letter_of(event);
    if (!letter)
        return {};
    KeyPress press = ctrl_key(*letter);
    press.modifiers = static_cast<std::uint8_t>(press.modifiers | modifiers);
    switch (*letter) {
    case 'V': // the paste event brings the clipboard's text instead
        return {};
    case 'C': // the copy or cut event that follows takes the copied text
    case 'X':
        return {press, false};
    case 'A': // not the page's text
        return {press, true};
    default: // the browser's own shortcuts (reload, new tab) keep working
        return {press, false};
    }
}

} // namespace ui
