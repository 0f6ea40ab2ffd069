/*
 * Cleans incoming text for a one-line field and edits it by byte offsets that stay on code point
 * boundaries. Deleting is reduced to erasing a selection where it can be: the word erasers move
 * the anchor to a word boundary and then call erase_selection(), and insert() erases first and
 * writes at the caret left behind. The moves end in move_to(), which drops the selection unless it
 * is being extended. Text must be cleaned before it reaches set_text() or insert(), as neither
 * checks it.
 */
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
            // Going on by a single byte gives each bad byte its own replacement character and lets
            // decoding pick up at the next valid sequence.
            ++i;
            continue;
        }
        const char32_t c = sequence->code;
        // Control characters vanish without a blank in their place: "3\t7" becomes "37".
        if (!(c < 0x20 || c == 0x7F))
            out.append(bytes.substr(i, sequence->length));
        i += sequence->length;
    }
    return out;
}

std::string clean_paste(std::string_view bytes) {
    // With no line break find_first_of returns npos and substr keeps everything; a paste that
    // starts with a line break comes out empty.
    return clean_single_line(bytes.substr(0, bytes.find_first_of("\r\n")));
}

namespace {

// Characters of one kind make a word for double clicks and Ctrl+arrows:
// letters and digits (every character past ASCII counts as a letter),
// blanks, and the other marks.
enum class CharKind : unsigned char { Word, Blank, Mark };

CharKind kind_at(std::string_view text, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or more, so the first byte settles the
    // kind without decoding.
    if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
        c == '_')
        return CharKind::Word;
    if (c == ' ')
        return CharKind::Blank;
    return CharKind::Mark;
}

} // namespace

std::size_t fitting_prefix(std::string_view text, std::size_t room) {
    if (text.size() <= room)
        return text.size();
    // A cut inside a character moves back to its start: "é" takes two bytes, so with room for one
    // the result is 0.
    return base::character_start(text, room);
}

std::string EditBuffer::selected_text() const {
    return m_text.substr(selection_begin(), selection_end() - selection_begin());
}

std::size_t EditBuffer::set_text(std::string text) {
    const std::size_t kept = fitting_prefix(text, kMaxFieldBytes);
    // Taken before the resize, which loses the old length.
    const std::size_t left_out = text.size() - kept;
    text.resize(kept);
    m_text = std::move(text);
    m_caret = m_anchor = m_text.size();
    return left_out;
}

void EditBuffer::erase_selection() {
    const std::size_t begin = selection_begin();
    m_text.erase(begin, selection_end() - begin);
    // Both ends must move to `begin`, as the old ones may lie past the shortened text.
    m_caret = m_anchor = begin;
}

std::size_t EditBuffer::insert(std::string_view clean) {
    // Erasing first lets the selection's bytes count as room and leaves the caret where the new
    // text goes.
    erase_selection();
    // The min keeps the unsigned subtraction from wrapping. With one byte of room left, inserting
    // "é" keeps nothing and returns 2.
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

void EditBuffer::erase_word_backward() {
    if (!has_selection())
        m_anchor = word_start_before(m_caret);
    erase_selection();
}

void EditBuffer::erase_word_forward() {
    if (!has_selection())
        m_anchor = word_start_after(m_caret);
    erase_selection();
}

// Stores `offset` unchecked, so callers pass one that is within the text and on a character start;
// set_caret() rounds and clamps its own for that reason.
void EditBuffer::move_to(std::size_t offset, Extend extend) {
    m_caret = offset;
    if (extend == Extend::No)
        m_anchor = m_caret;
}

void EditBuffer::move_left(Extend extend) {
    // Collapsing is the whole move: with 2..5 selected, Left puts the caret at 2, not 1.
    if (extend == Extend::No && has_selection())
        return move_to(selection_begin(), extend);
    move_to(base::previous_character(m_text, m_caret), extend);
}

void EditBuffer::move_right(Extend extend) {
    if (extend == Extend::No && has_selection())
        return move_to(selection_end(), extend);
    move_to(base::next_character(m_text, m_caret), extend);
}

void EditBuffer::move_home(Extend extend) {
    move_to(0, extend);
}

void EditBuffer::move_end(Extend extend) {
    move_to(m_text.size(), extend);
}

void EditBuffer::move_word_left(Extend extend) {
    move_to(word_start_before(m_caret), extend);
}

void EditBuffer::move_word_right(Extend extend) {
    move_to(word_start_after(m_caret), extend);
}

void EditBuffer::set_caret(std::size_t offset, Extend extend) {
    move_to(base::character_start(m_text, std::min(offset, m_text.size())), extend);
}

// In "ab cd " from 6, the blank takes `at` to 5, then the word run "cd" takes it to 3. Both loops
// look at the character before `at`, so the result is the start of the run.
std::size_t EditBuffer::word_start_before(std::size_t offset) const {
    std::size_t at = std::min(offset, m_text.size());
    // Back over blanks, then over the run of one kind before them.
    while (at > 0 && kind_at(m_text, base::previous_character(m_text, at)) == CharKind::Blank)
        at = base::previous_character(m_text, at);
    if (at == 0)
        return 0;
    const CharKind kind = kind_at(m_text, base::previous_character(m_text, at));
    while (at > 0 && kind_at(m_text, base::previous_character(m_text, at)) == kind)
        at = base::previous_character(m_text, at);
    return at;
}

// Skips the run under `offset`, then blanks. In "ab, cd" a start at 0 stops at 2, since the comma
// is a run of its own; a start at 2 passes the comma and the blank and stops at 4. A start on a
// blank goes just past the blanks.
std::size_t EditBuffer::word_start_after(std::size_t offset) const {
    std::size_t at = std::min(offset, m_text.size());
    if (at < m_text.size()) {
        const CharKind kind = kind_at(m_text, at);
        while (at < m_text.size() && kind_at(m_text, at) == kind)
            at = base::next_character(m_text, at);
    }
    while (at < m_text.size() && kind_at(m_text, at) == CharKind::Blank)
        at = base::next_character(m_text, at);
    return at;
}

void EditBuffer::select_word_at(std::size_t offset) {
    // Without this the step back from the end below would find no character, and kind_at() would
    // read outside the text.
    if (m_text.empty())
        return move_to(0, Extend::No);
    std::size_t at = base::character_start(m_text, std::min(offset, m_text.size()));
    // Past the last character there is nothing to classify, so the one before it decides.
    if (at == m_text.size())
        at = base::previous_character(m_text, at);
    const CharKind kind = kind_at(m_text, at);
    std::size_t begin = at;
    while (begin > 0 && kind_at(m_text, base::previous_character(m_text, begin)) == kind)
        begin = base::previous_character(m_text, begin);
    std::size_t end = at;
    while (end < m_text.size() && kind_at(m_text, end) == kind)
        end = base::next_character(m_text, end);
    // The caret takes the right end, so a later extending move grows or shrinks the selection
    // there while the word's start stays fixed.
    m_anchor = begin;
    m_caret = end;
}

void EditBuffer::select_all() {
    m_anchor = 0;
    m_caret = m_text.size();
}

} // namespace stage
