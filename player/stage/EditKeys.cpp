#include "player/stage/EditKeys.h"

namespace stage {

std::optional<EditKey> edit_key(const ui::KeyPress& key) {
    using K = EditKey;
    switch (key.key) {
    case ui::Key::Backspace:
        return K::Backspace;
    case ui::Key::Delete:
        return K::Delete;
    case ui::Key::Left:
        return K::Left;
    case ui::Key::Right:
        return K::Right;
    case ui::Key::Home:
        return K::Home;
    case ui::Key::End:
        return K::End;
    case ui::Key::Enter:
        return K::Enter;
    case ui::Key::Tab:
        return K::Tab;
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
