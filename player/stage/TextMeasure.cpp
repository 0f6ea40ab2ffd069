#include "player/stage/TextMeasure.h"

#include "base/Utf8.h"

#include <algorithm>
#include <limits>

namespace stage {

LineLayout TextMeasure::measure_around(const Instance& field, std::string_view text,
                                       const LineView&, double) {
    return measure(field, text);
}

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

std::optional<std::size_t> entry_of(const LineLayout& line, std::string_view text,
                                    std::size_t offset) {
    if (line.at.empty()) {
        const std::size_t index =
            base::count_characters(text.substr(0, std::min(offset, text.size())));
        return index < line.x.size() ? std::optional(index) : std::nullopt;
    }
    auto found = std::lower_bound(line.at.begin(), line.at.end(), offset);
    if (found == line.at.end() || *found != offset)
        return std::nullopt;
    return static_cast<std::size_t>(found - line.at.begin());
}

std::size_t offset_of_entry(const LineLayout& line, std::string_view text, std::size_t index) {
    if (line.at.empty())
        return base::advance_characters(text, 0, index);
    return line.at[std::min(index, line.at.size() - 1)];
}

LineView scroll_into_view(const LineView& view, const LineLayout& line, std::string_view text,
                          std::size_t caret) {
    if (line.x.empty() || !(line.right > line.left))
        return {};
    if (line.whole) {
        double scroll = view.scroll;
        // From an anchor back to the natural place, the anchor's character
        // staying where it was shown.
        if (view.anchor) {
            const std::size_t anchor =
                base::character_start(text, std::min(*view.anchor, text.size()));
            if (auto entry = entry_of(line, text, anchor))
                scroll = line.x[*entry] - line.left + view.scroll;
        }
        const std::size_t entry = entry_of(line, text, caret).value_or(line.x.size() - 1);
        return {std::nullopt, scroll_to_caret(scroll, line, entry)};
    }
    if (line.at.empty() || caret < line.at.front())
        return {caret, 0};
    if (caret > line.at.back())
        return {caret, line.left - line.right};
    const double at = line.x[entry_of(line, text, caret).value_or(line.x.size() - 1)];
    double scroll = view.scroll;
    if (at - scroll > line.right)
        scroll = at - line.right;
    if (at - scroll < line.left)
        scroll = at - line.left;
    // No blank beyond an end in sight; a line narrower than the box starts
    // at its left edge.
    const double infinity = std::numeric_limits<double>::infinity();
    const double highest = line.has_end ? line.x.back() - line.right : infinity;
    const double lowest = line.has_start ? line.x.front() - line.left : -infinity;
    scroll = std::max(std::min(scroll, highest), lowest);
    // Anchored at the caret, so that the next measure starts where it is.
    return {caret, line.left - (at - scroll)};
}

} // namespace stage
