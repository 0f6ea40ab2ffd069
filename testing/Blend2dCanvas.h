#pragma once

// Shapes and static texts drawn by Blend2D, the third reference the frames
// benchmark holds our rasterizer against: JIT-compiled pipelines and an
// analytic coverage rasterizer, the strongest of the three. The paths are
// ShapePaths.h's, placed by the caller's matrix point by point (as AggCanvas
// places them, so that a line keeps one width under a squashing matrix),
// filled by the non-zero rule, lines stroked with round caps and joins,
// curves flattened to our tolerance. Built only where the peer is (see
// cmake/Blend2dPeer.cmake).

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

class Blend2dCanvas {
  public:
    Blend2dCanvas(int width, int height);
    ~Blend2dCanvas();
    Blend2dCanvas(const Blend2dCanvas&) = delete;
    Blend2dCanvas& operator=(const Blend2dCanvas&) = delete;

    void clear(swf::Rgba color);
    void draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                    const movie::ColorTransform& color = {});
    void draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                   const movie::Matrix& matrix, const movie::ColorTransform& color);
    // The pixels as our premultiplied RGBA (drawing so far finished first).
    raster::Bitmap bitmap();

  private:
    void draw_path(const ShapePath& path, const movie::Matrix& matrix, swf::Rgba color,
                   double scale);
    struct State;
    std::unique_ptr<State> m_state;
    PlacedPaths m_paths;
};

} // namespace support
