#pragma once

// A shape as a drawing library's program would hand it over: each fill
// region of a layer one path (the region's edges chained into closed
// contours, to be filled by the non-zero rule), each line style one path
// of open contours. The reference renderers (CairoCanvas, AggCanvas,
// Blend2dCanvas) share it, so that all draw exactly the same paths.

#include "player/movie/ShapeGeometry.h"

#include <vector>

namespace support {

// One region or line style: contours of edges, in shape pixels.
struct ShapePath {
    swf::Rgba color;
    double width = 0; // lines only
    bool line = false;
    std::vector<std::vector<movie::Edge>> contours;
};

std::vector<ShapePath> shape_paths(const movie::ShapeGeometry& geometry);

} // namespace support
