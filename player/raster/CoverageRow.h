#pragma once

// One row of a single paint from per-column coverage differences: their
// running sum is each pixel's coverage, clamped to one. Solid runs of an
// opaque paint are stored whole and empty runs skipped, since between
// edges the sum does not change. Both the stroke pass and one-fill layers
// end their rows here.

#include "player/raster/Blend.h"
#include "player/raster/Paint.h"
#include "player/raster/RowEdge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace raster {

// Outlines of strokes add only positive coverage; a fill's edges add with
// either sign, and the magnitude is what covers.
enum class CoverageSign { Positive, Either };

// The first column after `x`, up to `end`, whose difference is not 0, or
// end + 1. Differences are compared by their bits, sixteen or four at a
// time where it can (a difference of -0 then counts as one, which changes
// no sum).
[[gnu::always_inline]] inline int next_difference(const float* deltas, int x, int end) {
    int i = x + 1;
#if defined(__SSE2__)
    // Sixteen at a time over the long stretches inside a shape.
    __m128i const zero = _mm_setzero_si128();
    while (i + 15 <= end) {
        auto const* block = reinterpret_cast<const __m128i*>(deltas + i);
        __m128i const any =
            _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                         _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) != 0xffff)
            break;
        i += 16;
    }
#endif
    while (i + 3 <= end) {
        uint64_t pair[2];
        std::memcpy(pair, deltas + i, sizeof pair);
        if ((pair[0] | pair[1]) != 0)
            break;
        i += 4;
    }
    for (; i <= end; ++i) {
        uint32_t bits;
        std::memcpy(&bits, deltas + i, sizeof bits);
        if (bits != 0)
            break;
    }
    return i;
}

// `deltas` holds differences from column `first` to `last`, and the
// coverage left of `first` is `start`; columns `begin` to `end` are drawn.
// Past `last` the coverage stays what it is there (edges right of the clip
// are dropped, not closed), so the row is drawn on to `end`. Every
// difference used is cleared.
template <CoverageSign Sign>
[[gnu::always_inline]] inline void paint_coverage_row(Pixel* row, float* deltas, int first,
                                                      int last, int begin, int end, Paint paint,
                                                      float start = 0) {
    auto coverage = [](float sum) {
        return std::min(Sign == CoverageSign::Either ? std::abs(sum) : sum, 1.0f);
    };
    float sum = start;
    // Differences left of the clip still count towards the running sum.
    int const stop = std::min(begin, last + 1);
    for (int x = first; x < stop; ++x) {
        sum += deltas[x];
        deltas[x] = 0;
    }
    bool const opaque = paint.a >= 1.0f;
    Pixel const solid{to_byte(paint.r), to_byte(paint.g), to_byte(paint.b), 255};
    int const inner_end = std::min(end, last);
    for (int x = begin; x <= inner_end; ++x) {
        // Runs skipped below hold only zeros: clearing what is read here
        // clears the whole stretch.
        sum += deltas[x];
        deltas[x] = 0;
        float const covered = coverage(sum);
        if (covered >= 1.0f && opaque) {
            int const next = next_difference(deltas, x, inner_end);
            fill_pixels(row + x, row + next, solid);
            x = next - 1;
        } else if (covered < kInvisible) {
            x = next_difference(deltas, x, inner_end) - 1;
        } else if (x < inner_end && deltas[x + 1] == 0.0f) {
            // A run of one coverage (inside a translucent fill): blended
            // whole.
            int const next = next_difference(deltas, x, inner_end);
            blend_run(row + x, row + next, paint.r * covered, paint.g * covered, paint.b * covered,
                      paint.a * covered);
            x = next - 1;
        } else {
            blend_covered(row[x], paint.r, paint.g, paint.b, paint.a, covered);
        }
    }
    if (int const from = std::max(begin, last + 1); from <= end) {
        float const covered = coverage(sum);
        if (covered >= 1.0f && opaque) {
            fill_pixels(row + from, row + end + 1, solid);
        } else if (covered >= kInvisible) {
            blend_run(row + from, row + end + 1, paint.r * covered, paint.g * covered,
                      paint.b * covered, paint.a * covered);
        }
    }
    if (int const from = std::max(stop, inner_end + 1); from <= last)
        std::fill(deltas + from, deltas + last + 1, 0.0f);
}

} // namespace raster
