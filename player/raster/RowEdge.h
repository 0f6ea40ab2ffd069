#pragma once

// The rasterizer's record of an edge once taken in (EdgeList.cpp): cut to
// the rows that matter, ends ordered top to bottom, with what each method
// needs to know of its fills ready; and a pass's edges in the order both
// methods take them.

#include <cstdint>
#include <span>

namespace raster {

// A straight edge with its ends ordered top to bottom; `direction`
// remembers whether it went down (+1) or up (-1) as given.
struct RowEdge {
    double x0, y0, y1;
    double dxdy;
    int32_t row; // the row y0 lies in
    // draw(): the piece's area goes to slot `plus` times `sign` and,
    // when `minus` is not 0, negated to `minus`.
    uint16_t plus, minus;
    float sign;
    int8_t direction; // +1 down, -1 up as given
    int8_t winding;   // draw_union(): the change crossing it left to right
    bool inside;      // within the clip's columns: nothing to cut
};
static_assert(sizeof(RowEdge) <= 48);
// Columns of a row that a pass touched.
struct Range {
    int min, max; // touched columns, max < min when none
};

// The edges of one pass as the fill and the stroke rasterizer take them
// (EdgeList::sort): ordered by the row they start in, with the rows and
// columns the pass paints. The spans stay the edge list's.
struct SortedEdges {
    std::span<const RowEdge> edges;
    std::span<const uint32_t> order;        // indices into `edges` by starting row
    std::span<const uint32_t> fill_of_slot; // the fill each slot of `plus` and `minus` is
    int width = 0;                          // of the target
    int clip_xmin = 0, clip_xmax = 0;       // the clip's columns
    int paint_xmin = 0, paint_xmax = 0;     // the clip's columns within the frame clip's
    int first_row = 0, last_row = 0;        // the rows painted, last excluded
};

} // namespace raster
