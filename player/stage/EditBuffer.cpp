#include "player/stage/EditBuffer.h"

#include "base/Utf8.h"

#include <algorithm>

namespace stage {

std::string clean_single_line(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto sequence = base::decode_utf8_at(bytes, i);
        if (!sequence) {
            base::append_utf8(out, base::kReplacementCharacter);
            ++i;
            continue;
        }
        const char32_t c = sequence->code;
        if (!(c < 0x20 || c == 0x7F))
            out.append(bytes.substr(i, sequence->length));
        i += sequence->length;
    }
    return out;
}

std::size_t fitting_prefix(std::string_view text, std::size_t room) {
    if (text.size() <= room)
        return text.size();
    return base::character_start(text, room);
}

std::string EditBuffer::selected_text() const {
    return m_text.substr(selection_begin(), selection_end() - selection_begin());
}

std::size_t EditBuffer::set_text(std::string text) {
    const std::size_t kept = fitting_prefix(text, kMaxFieldBytes);
    const std::size_t left_out = text.size() - kept;
    text.resize(kept);
    m_text = std::move(text);
    m_caret = m_anchor = m_text.size();
    return left_out;
}

void EditBuffer::erase_selection() {
    const std::size_t begin = selection_begin();
    m_text.erase(begin, selection_end() - begin);
    m_caret = m_anchor = begin;
}

std::size_t EditBuffer::insert(std::string_view clean) {
    erase_selection();
    const std::size_t room = kMaxFieldBytes - std::min(m_text.size(), kMaxFieldBytes);
    const std::string_view kept = clean.substr(0, fitting_prefix(clean, room));
    m_text.insert(m_caret, kept);
    m_caret += kept.size();
    m_anchor = m_caret;
    return clean.size() - kept.size();
}

void EditBuffer::erase_backward() {
    if (has_selection())
        return erase_selection();
    std::size_t from = base::previous_character(m_text, m_caret);
    m_text.erase(from, m_caret - from);
    m_caret = m_anchor = from;
}

void EditBuffer::erase_forward() {
    if (has_selection())
        return erase_selection();
    std::size_t to = base::next_character(m_text, m_caret);
    m_text.erase(m_caret, to - m_caret);
    m_anchor = m_caret;
}

void EditBuffer::move_left() {
    m_caret = has_selection() ? selection_begin() : base::previous_character(m_text, m_caret);
    m_anchor = m_caret;
}

void EditBuffer::move_right() {
    m_caret = has_selection() ? selection_end() : base::next_character(m_text, m_caret);
    m_anchor = m_caret;
}

void EditBuffer::move_home() {
    m_caret = m_anchor = 0;
}
void EditBuffer::move_end() {
    m_caret = m_anchor = m_text.size();
}

void EditBuffer::select_all() {
    m_anchor = 0;
    m_caret = m_text.size();
}

} // namespace stage
