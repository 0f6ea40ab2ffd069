#pragma once

// Drawing decoded shapes (and morph shapes decoded at their ratio): each
// layer's fills in one rasterizer pass, then its lines over them.

#include "player/movie/ShapeGeometry.h"
#include "player/render/Bitmap.h"
#include "player/render/Rasterizer.h"
#include "player/render/Transform.h"

namespace render {

// Curves are flattened to within this distance, in device pixels: finer
// than the 1/20 px that would look right, because chords always lie inside
// a curve and that bias shows in the coverage of every edge pixel.
// FIXME: flattened again on every draw; a cache per geometry and scale
// (keyed by the stage's character and the matrix's scale) would save it.
constexpr double kCurveTolerance = 1.0 / 80;

// `matrix` maps the shape's pixels to the target's.
void draw_shape(const movie::ShapeGeometry& geometry, const Matrix& matrix, const ColorTransform& color,
                Bitmap& target, Rasterizer& rasterizer);

// Adds the fill edges of `layer`, mapped by `matrix` and flattened, to the
// rasterizer (already begun), with fill indices offset by `fill_base` so
// that several outlines can share one pass.
void add_layer_fills(const movie::ShapeLayer& layer, const Matrix& matrix, Rasterizer& rasterizer,
                     uint32_t fill_base = 0);

// True when `bounds` (in the shape's pixels) mapped by `matrix` misses the
// target entirely, with `margin` device pixels to spare.
bool outside_target(const movie::Bounds& bounds, const Matrix& matrix, const Bitmap& target, double margin);

} // namespace render
