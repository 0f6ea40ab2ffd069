#pragma once

// The text of an input field while it is edited: UTF-8 text, a caret and a
// selection (the caret and an anchor), both byte offsets that always sit
// on code point boundaries. Every operation is linear in the text at worst,
// so pasting a megabyte costs one copy, not one per character. The text
// holds at most kMaxFieldBytes; what would pass that is left out, and the
// editing calls say how much.

#include <cstddef>
#include <string>
#include <string_view>

namespace stage {

// Each edit stores the whole text into the field's variable and the field
// is laid out on every frame, so its length bounds the cost of a keystroke.
constexpr std::size_t kMaxFieldBytes = std::size_t{4} << 20;

// Input as a one-line field accepts it: valid UTF-8 (each invalid byte
// becomes U+FFFD), without control characters (line breaks, tabs, DEL).
std::string clean_single_line(std::string_view bytes);
// The length of the longest start of valid UTF-8 `text` that has at most
// `room` bytes and ends on a code point boundary.
std::size_t fitting_prefix(std::string_view text, std::size_t room);

class EditBuffer {
  public:
    const std::string& text() const { return m_text; }
    std::size_t caret() const { return m_caret; }
    std::size_t selection_begin() const { return m_caret < m_anchor ? m_caret : m_anchor; }
    std::size_t selection_end() const { return m_caret < m_anchor ? m_anchor : m_caret; }
    bool has_selection() const { return m_caret != m_anchor; }
    std::string selected_text() const;

    // Replaces the whole text (the caret goes to its end). `text` must be
    // valid UTF-8, as clean_single_line makes it. Returns the number of
    // bytes left out at the end to keep within kMaxFieldBytes.
    std::size_t set_text(std::string text);
    // Replaces the selection (or inserts at the caret) with clean text, as
    // much of it as fits; returns the number of bytes left out.
    std::size_t insert(std::string_view clean);
    void erase_backward(); // Backspace
    void erase_forward();  // Delete
    void move_left();
    void move_right();
    void move_home();
    void move_end();
    void select_all();

  private:
    void erase_selection();

    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
};

} // namespace stage
