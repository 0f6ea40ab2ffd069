#pragma once

// How the drawing side lays out a text field's line, for what the stage
// decides from it: which character boundary a click is nearest to, and how
// far the text scrolls to keep the caret in sight. The stage knows no
// fonts; the picture side measures with the faces it draws with, so a
// click lands where the glyphs are drawn.
//
// A short line is measured whole and scrolled from its natural place. A
// long one is measured only around what its box shows, and its scroll is
// kept from an anchor, a character near the caret, so that neither costs
// more for a text of megabytes than for a box-full.

#include "player/stage/Instance.h"

#include <optional>
#include <string_view>
#include <vector>

namespace stage {

// Where a field's line stands (Instance::field_scroll and
// field_scroll_anchor).
struct LineView {
    std::optional<std::size_t> anchor;
    double scroll = 0;
};

struct LineLayout {
    // Where each character laid out starts, and one more entry where the
    // last one ends: in the field's own pixels, unscrolled, ascending.
    std::vector<double> x;
    // The byte offset of each entry of `x`. Empty: one entry for each
    // character of the text, from its start.
    std::vector<std::size_t> at;
    // The whole line from its natural place; otherwise the part around
    // the view, placed from the view's anchor (the anchor's character
    // starting at `left`), reaching the line's start or end or not.
    bool whole = true;
    bool has_start = true;
    bool has_end = true;
    // The part of the line the box shows (the box less its gutter and
    // margins), in the same pixels.
    double left = 0;
    double right = 0;
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The whole line `field` would show with `text` (valid UTF-8).
    virtual LineLayout measure(const Instance& field, std::string_view text) = 0;
    // The line as it stands in `view`: at least what the box shows and
    // `reach` pixels beyond it either side. Measures the whole line unless
    // the measure knows better.
    virtual LineLayout measure_around(const Instance& field, std::string_view text,
                                      const LineView& view, double reach);
};

// The scroll offset (how far the line is moved left) that keeps the caret
// (character `caret` of `line`) inside the shown part, moving as little as
// possible from `scroll`, and never further than needed to show the end
// of the line at the right edge, or its start at the left.
double scroll_to_caret(double scroll, const LineLayout& line, std::size_t caret);

// The same for `line`, measured by measure_around from `text` in `view`,
// the caret at byte `caret` (a character start): a long line is anchored
// at the caret afterwards, and a caret beyond the part measured goes to
// the edge it is beyond, as that is the least move that shows it.
LineView scroll_into_view(const LineView& view, const LineLayout& line, std::string_view text,
                          std::size_t caret);

// The entry of `line` for the boundary at byte `offset` of `text`; nothing
// when it lies outside the part measured.
std::optional<std::size_t> entry_of(const LineLayout& line, std::string_view text,
                                    std::size_t offset);
// The byte offset of entry `index` of `line`.
std::size_t offset_of_entry(const LineLayout& line, std::string_view text, std::size_t index);

} // namespace stage
