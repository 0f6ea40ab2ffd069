#pragma once

// The union of one line style's outlines, worked out once per scale. The
// outlines of a style overlap (a tick standing on a ring, a bar across
// it), so drawing them means finding, row by row, where the winding is
// not zero (StrokeUnion.cpp). That region is the same whatever row or
// place the shape is drawn at: here it is found once, as the pieces of
// the outlines' edges where the winding leaves zero or comes back to it.
//
//     outlines (winding)          boundary kept
//       ___________                ___________
//      |  1    ____|____          |           |____
//      |______|_2__|    |   ->    |______          |
//             |    1    |                |_________|
//             |_________|
//
// Cut at every height where an edge starts, ends or crosses another, the
// outlines fall into bands in which no two edges cross, so their order
// from left to right holds over the whole band. The winding after each
// edge, at the band's middle, tells whether the edge bounds the union
// there. Pieces of one edge kept in consecutive bands join again.
//
// The pieces bound a region of winding 0 or 1 with no crossings, which
// the rasterizer draws as steps without judging clusters
// (Rasterizer::draw_union with Overlap::None); the pixels are those of
// the walk over the outlines, summed in another order.

#include "player/raster/Rasterizer.h"
#include "player/raster/Stroker.h"

#include <optional>
#include <span>
#include <vector>

namespace raster {

// Outlines with more edges than this, or whose bands take more work than
// kBoundaryWork steps, are drawn as outlines: a damaged shape's outline
// can cross itself everywhere, and its bands would grow with the square.
constexpr std::size_t kBoundaryEdges = 8192;
constexpr std::size_t kBoundaryWork = std::size_t{1} << 19;

// Edges to add as add_edge(from, to, 0, 1): each one's winding change is
// +1 where the union starts, left to right, and -1 where it ends.
struct BoundaryEdge {
    movie::Point from, to;
};

// The boundary of the union of `loops` (as add_outline adds them), or
// nothing when it would take too much work.
std::optional<std::vector<BoundaryEdge>>
union_boundary(std::span<const std::span<const OutlineLoop>> loops);

} // namespace raster
