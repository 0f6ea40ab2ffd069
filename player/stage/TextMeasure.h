#pragma once

// How the drawing side lays out a text field's line, for what the stage
// decides from it: which character boundary a click is nearest to, and how
// far the text scrolls to keep the caret in sight. The stage knows no
// fonts; the picture side measures with the faces it draws with, so a
// click lands where the glyphs are drawn.

#include "player/stage/Instance.h"

#include <string_view>
#include <vector>

namespace stage {

struct LineLayout {
    // Where each character of the text starts, and one more entry where
    // the line ends: in the field's own pixels, unscrolled, ascending.
    std::vector<double> x;
    // The part of the line the box shows (the box less its gutter and
    // margins), in the same pixels.
    double left = 0;
    double right = 0;
};

class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    // The line `field` would show with `text` (valid UTF-8).
    virtual LineLayout measure(const Instance& field, std::string_view text) = 0;
};

// The scroll offset (how far the line is moved left) that keeps the caret
// (character `caret` of `line`) inside the shown part, moving as little as
// possible from `scroll`, and never further than needed to show the end
// of the line at the right edge, or its start at the left.
double scroll_to_caret(double scroll, const LineLayout& line, std::size_t caret);

} // namespace stage
