#pragma once

// Drawing decoded shapes (and morph shapes decoded at their ratio): each
// layer's fills in one rasterizer pass, then its lines over them.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/FlatShape.h"

namespace render {

// Curves are flattened to within this distance, in device pixels: finer
// than the 1/20 px that would look right, because chords always lie inside
// a curve and that bias shows in the coverage of every edge pixel.
constexpr double kCurveTolerance = 1.0 / 80;

// `matrix` maps the shape's pixels to the target's. With a cache, the
// flattening is kept for the next frame at the same scale.
void draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                const movie::ColorTransform& color, raster::Bitmap& target,
                raster::Rasterizer& rasterizer, FlattenCache* cache = nullptr);

// Adds the fill edges of an outline (a glyph, say) under `matrix` to the
// rasterizer (already begun), fill indices offset by `fill_base` so that
// several outlines can share one pass.
void add_outline_fills(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                       raster::Rasterizer& rasterizer, uint32_t fill_base = 0,
                       FlattenCache* cache = nullptr);

// True when `bounds` (in the shape's pixels) mapped by `matrix` misses the
// target entirely, with `margin` device pixels to spare.
bool outside_target(const movie::Bounds& bounds, const movie::Matrix& matrix,
                    const raster::Bitmap& target, double margin);

} // namespace render
