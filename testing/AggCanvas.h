#pragma once

// Shapes and static texts drawn by AGG (Anti-Grain Geometry), the second
// reference the frames benchmark holds our rasterizer against. Like ours
// (and unlike cairo's tessellation) AGG's scanline rasterizer works out
// each pixel's exact covered area from the edges' cells. The paths are
// ShapePaths.h's, filled by the non-zero rule into a premultiplied RGBA
// buffer, lines stroked with round caps and joins, curves flattened as
// finely as ours; contours are chained once per shape and kept, so a shape
// must outlive the canvas that drew it.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/render/StaticText.h"
#include "testing/PlacedPaths.h"
#include "testing/ShapePaths.h"

#include <memory>
#include <vector>

namespace support {

class AggCanvas {
  public:
    AggCanvas(int width, int height);
    ~AggCanvas();
    AggCanvas(const AggCanvas&) = delete;
    AggCanvas& operator=(const AggCanvas&) = delete;

    void clear(swf::Rgba color);
    void draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                    const movie::ColorTransform& color = {});
    void draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                   const movie::Matrix& matrix, const movie::ColorTransform& color);
    // The pixels as our premultiplied RGBA.
    raster::Bitmap bitmap() const;

  private:
    void draw_path(const ShapePath& path, const movie::Matrix& matrix, swf::Rgba color,
                   double scale);
    struct State;
    std::unique_ptr<State> m_state;
    PlacedPaths m_paths;
};

} // namespace support
