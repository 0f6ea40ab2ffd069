#pragma once

// Lines as filled outlines with round caps and joins. A polyline's outline
// runs out along one side, round the end cap, back along the other side and
// round the start cap; at each corner the outer side follows an arc about
// the corner and the inner side passes through the corner point itself, so
// the small loops that make overlap with the same winding and the
// rasterizer's non-zero rule (draw_union) fills them once. A closed
// polyline gives two loops, one per side, wound opposite ways: a ring.
//
//        start cap  ______________  end cap
//                 (______________)           one polygon per polyline
//
// Every outline winds the same way, so outlines of one style that cross
// unite rather than cancel.

#include "player/raster/Rasterizer.h"

#include <span>
#include <vector>

namespace raster {

enum class Closure { Open, Closed };

// One closed loop of an outline, in the polyline's coordinates. A dot's
// circle is turned to wind like the rest when it is added.
enum class LoopWinding { AsGiven, LikeStrokes };
struct OutlineLoop {
    std::vector<movie::Point> points;
    LoopWinding winding = LoopWinding::AsGiven;
};

// Caps and joins follow the circle within this distance (device px).
constexpr double kStrokeTolerance = 1.0 / 20;

// Adds the outline of the polyline `points` (device px), `width` wide, to
// the rasterizer as `fill`. With Closure::Closed and the first point
// repeated at the end, the start gets a join instead of two caps.
void stroke_polyline(std::span<const movie::Point> points, double width, Closure closure,
                     uint32_t fill, Rasterizer& rasterizer);

// The same outline as loops appended to `out` (nothing for a polyline that
// draws nothing), to be kept and added later, moved by `offset`.
void stroke_outline(std::span<const movie::Point> points, double width, Closure closure,
                    std::vector<OutlineLoop>& out);
void add_outline(std::span<const OutlineLoop> loops, movie::Point offset, uint32_t fill,
                 Rasterizer& rasterizer);

} // namespace raster
