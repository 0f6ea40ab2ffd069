#pragma once

// Turning quadratic edges into straight segments within a given distance of
// the true curve. Shared by hit testing (in the shape's own pixels) and the
// rasterizer (in device pixels), so both see the same outline.

#include "player/movie/ShapeGeometry.h"

#include <vector>

namespace movie {

// The number of equal parameter steps that keep the chords of the quadratic
// (from, control, to) within `tolerance` of it, capped at kMaxCurveSteps.
int curve_steps(Point from, Point control, Point to, double tolerance);
constexpr int kMaxCurveSteps = 256;

// Appends the points after `from` (ending with `to`) of the flattened edge.
void flatten_edge(const Edge& edge, double tolerance, std::vector<Point>& out);

// The same for an edge already mapped to other coordinates.
void flatten_quadratic(Point from, Point control, Point to, double tolerance,
                       std::vector<Point>& out);

} // namespace movie
