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
// A paste as a one-line field takes it: the text up to its first line
// break (CR or LF), as the platform's single-line edit controls take it,
// then cleaned like typing. A paste of "37\n" from a terminal gives "37";
// one of several lines gives the first.
std::string clean_paste(std::string_view bytes);

// Whether a selection move keeps the anchor where it is (Shift held).
enum class Extend : unsigned char { No, Yes };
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
    // Ctrl+Backspace, Ctrl+Delete: to the word boundary before or after
    // the caret (the selection, when there is one).
    void erase_word_backward();
    void erase_word_forward();
    // Without Extend a selection collapses to its near end first.
    void move_left(Extend extend = Extend::No);
    void move_right(Extend extend = Extend::No);
    void move_home(Extend extend = Extend::No);
    void move_end(Extend extend = Extend::No);
    // Ctrl+Left: to the start of the word before the caret; Ctrl+Right:
    // past the word after it and the blanks that follow (where the next
    // word starts), as the platform's edit controls step.
    void move_word_left(Extend extend = Extend::No);
    void move_word_right(Extend extend = Extend::No);
    void select_all();
    // The caret to `offset` (rounded down to a character start); with
    // Extend the anchor stays, so a drag or Shift+click selects.
    void set_caret(std::size_t offset, Extend extend = Extend::No);
    // Selects the run of one kind (a word, blanks, or other marks) that
    // holds the character at `offset`, or the one before the end.
    void select_word_at(std::size_t offset);

    // Word boundaries as Ctrl+Left and Ctrl+Right find them from `offset`.
    std::size_t word_start_before(std::size_t offset) const;
    std::size_t word_start_after(std::size_t offset) const;

  private:
    void erase_selection();
    void move_to(std::size_t offset, Extend extend);

    std::string m_text;
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
};

} // namespace stage
