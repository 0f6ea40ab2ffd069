#pragma once

// Lines as filled outlines: each segment of a flattened line becomes a
// rectangle of the line's width, each end a round cap and each corner a
// round join. The pieces overlap; the rasterizer unites them (non-zero
// rule), so the outline needs no offset-curve construction.

#include "player/render/Rasterizer.h"

#include <span>
#include <vector>

namespace render {

enum class Closure { Open, Closed };

// Caps and joins follow the circle within this distance (device px).
constexpr double kStrokeTolerance = 1.0 / 20;

// Adds the outline of the polyline `points` (device px), `width` wide, to
// the rasterizer as `fill`. A closed polyline (first point repeated at the
// end) gets a join at its start instead of two caps.
void stroke_polyline(std::span<const Point> points, double width, Closure closure, uint32_t fill,
                     Rasterizer& rasterizer);

} // namespace render
