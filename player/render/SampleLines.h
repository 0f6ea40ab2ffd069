#pragma once

// The sample lines of a pixel row, as the stroke union (StrokeUnion.cpp)
// and its short cuts (StrokeClusters.cpp) both place them, and the small
// helpers both use.

#include "player/render/Rasterizer.h"

namespace render::sample_lines {

constexpr int kLines = Rasterizer::kSubScanlines;
// What one sample line's span adds to a pixel it covers whole; 1/16 is
// exact in a float.
constexpr float kWeight = 1.0f / kLines;

// Half a line's spacing: line s of the picture (line s % 16 of row s / 16)
// lies at (2s + 1) * kLineStep, exactly.
constexpr double kLineStep = 0.5 / kLines;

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
