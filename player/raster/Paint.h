#pragma once

// A colour as the rasterizer adds it: premultiplied, channels 0..1.

#include "swf/Geometry.h"

namespace raster {

struct Paint {
    float r = 0, g = 0, b = 0, a = 0;
};

Paint paint_of(swf::Rgba color);

} // namespace raster
