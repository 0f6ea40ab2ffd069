#pragma once

// The stage places, measures and hit-tests in the movie's pixel geometry
// (player/movie/Geometry.h, ColorTransform.h); these declarations let its
// code name those types and conversions as its own.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"

namespace stage {

using movie::Bounds;
using movie::ColorTransform;
using movie::from_swf;
using movie::Matrix;
using movie::Point;

} // namespace stage
