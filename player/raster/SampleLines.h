#pragma once

// The sample lines of a pixel row, as the stroke union (StrokeUnion.cpp)
// and its short cuts (StrokeClusters.cpp) both place them, the small
// helpers both use, and the steps one straight piece adds on its lines
// (add_line_steps: a cluster's steps and the united edges' alike).

#include "player/raster/StrokeRasterizer.h"

#include <algorithm>

namespace raster::sample_lines {

constexpr int kLines = StrokeRasterizer::kSubScanlines;
// What one sample line's span adds to a pixel it covers whole; 1/16 is
// exact in a float.
constexpr float kWeight = 1.0f / kLines;

// Line k of `row` lies at the middle of its sixteenth of the row.
inline double line_y(int row, int k) {
    return row + (k + 0.5) / kLines;
}

// Floor and ceiling of values that fit an int (edges lie within a pixel of
// the clip), without the library's calls.
inline int floor_int(double v) {
    int const i = static_cast<int>(v);
    return static_cast<double>(i) > v ? i - 1 : i;
}
inline int ceil_int(double v) {
    int const i = static_cast<int>(v);
    return static_cast<double>(i) < v ? i + 1 : i;
}

template <typename T, typename Less> void insertion_sort(T* first, T* last, Less less) {
    // The lists are short and nearly sorted from the row or line before.
    // An empty list may come as two null pointers: nothing to step over.
    if (first == last)
        return;
    for (T* i = first + 1; i < last; ++i) {
        T const moving = *i;
        T* j = i;
        while (j > first && less(moving, *(j - 1))) {
            *j = *(j - 1);
            --j;
        }
        *j = moving;
    }
}

} // namespace raster::sample_lines

namespace raster {

// The steps of the line x0 + (y - y0) * dxdy on sample lines k0 to k1
// (excluded) of `row`, into the coverage differences `cover`, whose used
// columns are `used`.
[[gnu::always_inline]] inline void
StrokeRasterizer::add_line_steps(double x0, double y0, double dxdy, int row, int k0, int k1,
                                 float weight, float* cover, Range& used) const {
    if (k0 >= k1)
        return;
    float const lo = static_cast<float>(m_pass.clip_xmin),
                hi = static_cast<float>(m_pass.clip_xmax);
    float const v = weight * sample_lines::kWeight;
    int const lines = k1 - k0;
    double const x_first = x0 + (sample_lines::line_y(row, k0) - y0) * dxdy;
    float const first = static_cast<float>(x_first);
    float const last = static_cast<float>(x0 + (sample_lines::line_y(row, k1 - 1) - y0) * dxdy);
    int const column = static_cast<int>(std::clamp(first, lo, hi));
    int const last_column = static_cast<int>(std::clamp(last, lo, hi));
    if (first > lo && first < hi && last > lo && last < hi && last_column == column) {
        // All its lines cross one column: their sum is that of the middle.
        used.min = std::min(used.min, column);
        used.max = std::max(used.max, column + 1);
        float const middle = 0.5f * (first + last) - static_cast<float>(column);
        float const inside = std::clamp(middle, 0.0f, 1.0f);
        float const total = v * static_cast<float>(lines);
        cover[column] += total * (1 - inside);
        cover[column + 1] += total * inside;
        return;
    }
    // Otherwise line k lies at first + k * step, the last a rounding away
    // from `last`: its column is taken from there.
    float const step = static_cast<float>(dxdy / sample_lines::kLines);
    auto x_at = [&](int k) { return std::clamp(first + static_cast<float>(k) * step, lo, hi); };
    float const end = x_at(lines - 1);
    int const end_column = static_cast<int>(end);
    used.min = std::min({used.min, column, end_column});
    used.max = std::max({used.max, column + 1, end_column + 1});
    if (first > lo && first < hi && end > lo && end < hi &&
        (end_column == column + 1 || end_column == column - 1)) {
        // A steep piece across a column's side: the run of lines before the
        // first in the second column, then the rest, each added as the
        // one column case adds its lines. The split is where the loop
        // below would put it.
        float const side = static_cast<float>(std::max(column, end_column));
        int split = std::clamp(static_cast<int>((side - first) / step), 1, lines - 1);
        while (split > 1 && static_cast<int>(x_at(split - 1)) == end_column)
            --split;
        while (split < lines - 1 && static_cast<int>(x_at(split)) == column)
            ++split;
        auto add_run = [&](int from, int to, int at) {
            float const middle = 0.5f * (x_at(from) + x_at(to - 1)) - static_cast<float>(at);
            float const inside = std::clamp(middle, 0.0f, 1.0f);
            float const total = v * static_cast<float>(to - from);
            cover[at] += total * (1 - inside);
            cover[at + 1] += total * inside;
        };
        add_run(0, split, column);
        add_run(split, lines, end_column);
        return;
    }
    for (int k = 0; k < lines; ++k) {
        float const x = x_at(k);
        int const ix = static_cast<int>(x);
        float const right = v * (x - static_cast<float>(ix));
        cover[ix] += v - right;
        cover[ix + 1] += right;
    }
}

} // namespace raster
