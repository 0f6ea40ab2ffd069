#include "player/stage/TextMeasure.h"

#include <algorithm>

namespace stage {

double scroll_to_caret(double scroll, const LineLayout& line, std::size_t caret) {
    if (line.x.empty() || !(line.right > line.left))
        return 0;
    const double at = line.x[std::min(caret, line.x.size() - 1)];
    if (at - scroll > line.right)
        scroll = at - line.right;
    if (at - scroll < line.left)
        scroll = at - line.left;
    // A line that fits (or the part of it past either end) shows no blank
    // beyond its ends: deleting at the end brings the text back into view.
    const double lowest = std::min(0.0, line.x.front() - line.left);
    const double highest = std::max(0.0, line.x.back() - line.right);
    return std::clamp(scroll, lowest, highest);
}

} // namespace stage
