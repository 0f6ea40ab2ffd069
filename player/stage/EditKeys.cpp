#include "player/stage/EditKeys.h"

namespace stage {

namespace {

// Shift extends, Ctrl goes by words: `plain`, `shifted`, `by_word`,
// `shifted_by_word` for the four combinations.
EditKey moving(const ui::KeyPress& key, EditKey plain, EditKey shifted, EditKey by_word,
               EditKey shifted_by_word) {
    if (key.ctrl())
        return key.shift() ? shifted_by_word : by_word;
    return key.shift() ? shifted : plain;
}

} // namespace

std::optional<EditKey> edit_key(const ui::KeyPress& key) {
    using K = EditKey;
    switch (key.key) {
    case ui::Key::Backspace:
        return key.ctrl() ? K::EraseWordBackward : K::Backspace;
    case ui::Key::Delete:
        // Shift+Delete cuts, as on the platforms' edit controls.
        if (key.shift() && !key.ctrl())
            return K::Cut;
        return key.ctrl() ? K::EraseWordForward : K::Delete;
    case ui::Key::Insert:
        // Ctrl+Insert copies and Shift+Insert pastes; Insert alone edits nothing.
        if (key.ctrl() && !key.shift())
            return K::Copy;
        if (key.shift() && !key.ctrl())
            return K::Paste;
        return std::nullopt;
    case ui::Key::Left:
        return moving(key, K::Left, K::SelectLeft, K::WordLeft, K::SelectWordLeft);
    case ui::Key::Right:
        return moving(key, K::Right, K::SelectRight, K::WordRight, K::SelectWordRight);
    // Home and End go to the ends of the one line, with Ctrl too.
    case ui::Key::Home:
        return key.shift() ? K::SelectHome : K::Home;
    case ui::Key::End:
        return key.shift() ? K::SelectEnd : K::End;
    case ui::Key::Enter:
        return K::Enter;
    case ui::Key::Tab:
        return key.shift() ? K::BackTab : K::Tab;
    case ui::Key::Space:
        return K::Space;
    case ui::Key::F11: // the window's, never the movie's
        return std::nullopt;
    case ui::Key::Escape:
        return K::Escape;
    case ui::Key::CtrlLetter:
        switch (key.letter) {
        case 'A':
            return K::SelectAll;
        case 'C':
            return K::Copy;
        case 'V':
            return K::Paste;
        case 'X':
            return K::Cut;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace stage
