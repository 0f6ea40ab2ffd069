#pragma once

// Where a straight piece leaves a clip's columns: the edge cutter and the
// row accumulation both split pieces at the clip's two sides.

#include <utility>

namespace raster {

// The piece runs from x = `a` to x = `b`. Fills `cuts` with the piece's
// parameters 0, then its crossings of `lo` and `hi` inside (0, 1) in order,
// then 1, and returns how many parts they make (1 to 3).
inline int clip_cuts(double a, double b, double lo, double hi, double (&cuts)[4]) {
    cuts[0] = 0;
    int count = 1;
    if (a != b) {
        for (double bound : {lo, hi}) {
            double const t = (bound - a) / (b - a);
            if (t > 0 && t < 1)
                cuts[count++] = t;
        }
    }
    if (count == 3 && cuts[1] > cuts[2])
        std::swap(cuts[1], cuts[2]);
    cuts[count] = 1;
    return count;
}

} // namespace raster
