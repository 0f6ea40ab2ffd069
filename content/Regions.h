#pragma once

// Shapes whose colour regions are easier to say than to draw: the artwork
// gives every border it may need as polylines, and a colouring tells which
// fill lies at any point. The borders are cut wherever they cross, and each
// piece with different fills on its two sides becomes one edge naming both,
// so neighbouring regions share their borders as the format's edge model
// wants, and pieces with the same fill on both sides (or none) vanish.
//
//     border pieces:  ----+----+----      fill_at() above: 2   2   0
//                         |    |                    below: 1   1   1
//     edges kept:     (fill0 1 / fill1 2), (1 / 2), (1 / 0)
//
// Used for the shards, which are pieces of the plate cut out by jagged
// cracks, and for the gadget's nested parts.

#include "content/ShapeBuilder.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

struct Pt {
    double x = 0;
    double y = 0;
    bool operator==(const Pt&) const = default;
};

using Polyline = std::vector<Pt>;

struct ColouredEdge {
    Pt from;
    Pt to;
    uint32_t fill0 = 0; // the side that is inside for a clockwise outline (y down)
    uint32_t fill1 = 0;
};

using Colouring = std::function<uint32_t(Pt)>;

// The edges between different fills. Points are kept on the twip grid.
std::vector<ColouredEdge> coloured_edges(const std::vector<Polyline>& borders,
                                         const Colouring& fill_at);

struct Box {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

Box box_of(const std::vector<ColouredEdge>& edges);

// Stretches the edges so that their box becomes `target` (a small
// correction, for artwork whose box is given exactly).
void fit_to(std::vector<ColouredEdge>& edges, const Box& target);

// Adds the edges to the builder, joined into runs where they continue one
// another with the same fills.
void emit(ShapeBuilder& builder, const std::vector<ColouredEdge>& edges);

// Outline helpers, all clockwise on screen for growing angles.
// An ellipse arc from `from_deg` to `to_deg` (0 = +x, 90 = +y), in pieces
// of at most `step_deg`, both ends included.
Polyline ellipse_arc(Pt centre, double rx, double ry, double from_deg, double to_deg,
                     double step_deg = 3);
// A closed ellipse (the first point repeated at the end).
Polyline ellipse(Pt centre, double rx, double ry, double step_deg = 3);
// Closes a polyline by repeating its first point.
Polyline closed(Polyline points);

// True when the point lies inside the closed polygon (even-odd).
bool inside(const Polyline& polygon, Pt p);

} // namespace content
