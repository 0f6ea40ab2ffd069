#include "player/stage/EditBuffer.h"

#include <algorithm>
#include <cstdint>

namespace stage {

namespace {

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t sequence_length(std::string_view s, std::size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    uint32_t code = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, code = c & 0x07;
    else
        return 0;
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if (!continuation(d))
            return 0;
        code = (code << 6) | (d & 0x3F);
    }
    const uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < minimum[n] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

std::string clean_single_line(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = sequence_length(bytes, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t fitting_prefix(std::string_view text, std::size_t room) {
    if (text.size() <= room)
        return text.size();
    std::size_t n = room;
    while (n > 0 && continuation(static_cast<unsigned char>(text[n])))
        --n;
    return n;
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

std::size_t EditBuffer::previous_boundary(std::size_t at) const {
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && continuation(static_cast<unsigned char>(m_text[at])))
        --at;
    return at;
}

std::size_t EditBuffer::next_boundary(std::size_t at) const {
    if (at >= m_text.size())
        return m_text.size();
    ++at;
    while (at < m_text.size() && continuation(static_cast<unsigned char>(m_text[at])))
        ++at;
    return at;
}

void EditBuffer::erase_backward() {
    if (has_selection())
        return erase_selection();
    std::size_t from = previous_boundary(m_caret);
    m_text.erase(from, m_caret - from);
    m_caret = m_anchor = from;
}

void EditBuffer::erase_forward() {
    if (has_selection())
        return erase_selection();
    std::size_t to = next_boundary(m_caret);
    m_text.erase(m_caret, to - m_caret);
    m_anchor = m_caret;
}

void EditBuffer::move_left() {
    m_caret = has_selection() ? selection_begin() : previous_boundary(m_caret);
    m_anchor = m_caret;
}

void EditBuffer::move_right() {
    m_caret = has_selection() ? selection_end() : next_boundary(m_caret);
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
