#pragma once

// One row of a single paint from per-column coverage differences: their
// running sum is each pixel's coverage, clamped to one. Solid runs of an
// opaque paint are stored whole and empty runs skipped, since between
// edges the sum does not change. Both the stroke pass and one-fill layers
// end their rows here.

#include "player/render/Blend.h"
#include "player/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace render {

// Outlines of strokes add only positive coverage; a fill's edges add with
// either sign, and the magnitude is what covers.
enum class CoverageSign { Positive, Either };

// `deltas` holds differences from column `first` to `last`; columns
// `begin` to `end` are drawn. Every difference used is cleared.
template <CoverageSign Sign>
[[gnu::always_inline]] inline void paint_coverage_row(Pixel* row, float* deltas, int first, int last, int begin,
                                                      int end, Paint paint)
{
    float sum = 0;
    // Differences left of the clip still count towards the running sum.
    for (int x = first; x < begin; ++x)
        sum += deltas[x];
    bool const opaque = paint.a >= 1.0f;
    Pixel const solid{to_byte(paint.r), to_byte(paint.g), to_byte(paint.b), 255};
    for (int x = begin; x <= end; ++x) {
        sum += deltas[x];
        float const covered = std::min(Sign == CoverageSign::Either ? std::abs(sum) : sum, 1.0f);
        if (covered >= 1.0f && opaque) {
            row[x] = solid;
            while (x < end && deltas[x + 1] == 0.0f)
                row[++x] = solid;
        } else if (covered < kInvisible) {
            while (x < end && deltas[x + 1] == 0.0f)
                ++x;
        } else {
            blend(row[x], paint.r * covered, paint.g * covered, paint.b * covered, paint.a * covered);
        }
    }
    std::fill(deltas + first, deltas + last + 1, 0.0f);
}

} // namespace render
