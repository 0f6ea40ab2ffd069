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
    if (event.ctrl || event.meta) {
        auto letter = letter_of(event);
        if (!letter)
            return {};
        switch (*letter) {
        case 'V': // the paste event brings the clipboard's text instead
            return {};
        case 'C': // the copy or cut event that follows takes the copied text
        case 'X':
            return {ctrl_key(*letter), false};
        case 'A': // not the page's text
            return {ctrl_key(*letter), true};
        default: // the browser's own shortcuts (reload, new tab) keep working
            return {ctrl_key(*letter), false};
        }
    }
    if (auto key = named_key(event.key))
        return {KeyPress{*key}, true};
    return {};
}

} // namespace ui
