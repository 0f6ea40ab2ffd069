#pragma once

// The sample lines of a pixel row, as the stroke union (StrokeUnion.cpp)
// and its short cuts (StrokeClusters.cpp) both place them, the small
// helpers both use, and the steps one straight piece adds on its lines
// (add_line_steps: a cluster's steps and the united edges' alike).

#include "player/render/Rasterizer.h"

#include <algorithm>

namespace render::sample_lines {

constexpr int kLines = Rasterizer::kSubScanlines;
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

} // namespace render::sample_lines

namespace render {

// The steps of the line x0 + (y - y0) * dxdy on sample lines k0 to k1
// (excluded) of `row`, into the coverage differences `cover`, whose used
// columns are `used`.
[[gnu::always_inline]] inline void Rasterizer::add_line_steps(double x0, double y0, double dxdy,
                                                              int row, int k0, int k1, float weight,
                                                              float* cover, Range& used) const {
    if (k0 >= k1)
        return;
    float const lo = static_cast<float>(m_clip_xmin), hi = static_cast<float>(m_clip_xmax);
    float const v = weight * sample_lines::kWeight;
    double const x_first = x0 + (sample_lines::line_y(row, k0) - y0) * dxdy;
    float const first = static_cast<float>(x_first);
    float const last = static_cast<float>(x0 + (sample_lines::line_y(row, k1 - 1) - y0) * dxdy);
    int const column = static_cast<int>(std::clamp(first, lo, hi));
    int const last_column = static_cast<int>(std::clamp(last, lo, hi));
    used.min = std::min({used.min, column, last_column});
    used.max = std::max({used.max, column + 1, last_column + 1});
    if (first > lo && first < hi && last > lo && last < hi && last_column == column) {
        // All its lines cross one column: their sum is that of the middle.
        float const middle = 0.5f * (first + last) - static_cast<float>(column);
        float const inside = std::clamp(middle, 0.0f, 1.0f);
        float const total = v * static_cast<float>(k1 - k0);
        cover[column] += total * (1 - inside);
        cover[column + 1] += total * inside;
        return;
    }
    float const step = static_cast<float>(dxdy / sample_lines::kLines);
    for (int k = 0; k < k1 - k0; ++k) {
        float const x = std::clamp(first + static_cast<float>(k) * step, lo, hi);
        int const ix = static_cast<int>(x);
        float const right = v * (x - static_cast<float>(ix));
        cover[ix] += v - right;
        cover[ix + 1] += right;
    }
}

} // namespace render
