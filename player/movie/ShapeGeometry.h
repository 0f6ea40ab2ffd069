#pragma once

// A shape decoded for drawing and hit testing: the format's edge model in
// pixels. Every edge names the fill on its left (fill0) and on its right
// (fill1) and its line; indices are 1-based into the layer's styles, 0 for
// none. A shape with new style sets inside its path becomes several layers,
// drawn in order, each covering the ones before.

#include "player/movie/Geometry.h"
#include "swf/Geometry.h"
#include "swf/Shape.h"
#include "swf/Tags.h"

#include <cstdint>
#include <vector>

namespace movie {

struct Edge {
    Point from;
    Point control; // equals `from` for a straight edge
    Point to;
    bool curved = false;
    uint32_t fill0 = 0;
    uint32_t fill1 = 0;
    uint32_t line = 0;
};

struct Fill {
    swf::Rgba color;
};

struct Line {
    double width = 0; // px
    swf::Rgba color;
};

struct ShapeLayer {
    std::vector<Fill> fills;
    std::vector<Line> lines;
    std::vector<Edge> edges;
};

struct ShapeGeometry {
    std::vector<ShapeLayer> layers;
    Bounds bounds; // from the stored bounds rectangle, px
};

ShapeGeometry decode_shape(const swf::DefineShape& shape);
// A glyph outline in em units (1024 a side): one fill, no line.
ShapeGeometry decode_glyph(const swf::Glyph& glyph);
// A morph shape drawn at `ratio` (0..65535): points, control points,
// colours and widths interpolated start + (end - start) * ratio / 65535.
ShapeGeometry decode_morph(const swf::DefineMorphShape& morph, uint16_t ratio);

// True when the point (in the shape's own pixels) lies inside a filled
// region or on a line of the shape: the shape's hit area.
bool contains(const ShapeGeometry& geometry, Point point);
// The same with the shape's outline_bounds worked out before.
bool contains(const ShapeGeometry& geometry, const Bounds& outline, Point point);

// The box around every edge, curves as drawn, with half its line's width
// (stored bounds can be wrong; this cannot). Empty for no edges.
Bounds outline_bounds(const ShapeGeometry& geometry);

} // namespace movie
