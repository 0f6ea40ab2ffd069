#pragma once

// Shapes and static texts drawn by cairo as a program using the library
// would draw them: the reference our rasterizer is held against in tests
// (for accuracy) and benchmarks (for speed). The paths are ShapePaths.h's,
// each line style stroked with round caps and joins like ours, static
// texts glyph by glyph. Contours are chained once per shape and
// kept, so each frame only places them; a shape must therefore outlive the
// canvas that drew it.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/render/StaticText.h"
#include "testing/ShapePaths.h"

#include <map>
#include <memory>
#include <vector>

namespace support {

class CairoCanvas {
  public:
    CairoCanvas(int width, int height);
    ~CairoCanvas();
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void clear(swf::Rgba color);
    void draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                    const movie::ColorTransform& color = {});
    void draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                   const movie::Matrix& matrix, const movie::ColorTransform& color);
    // The pixels as our premultiplied RGBA.
    raster::Bitmap bitmap() const;

    using Path = ShapePath;

  private:
    const std::vector<Path>& paths_of(const movie::ShapeGeometry& geometry);
    struct State;
    std::unique_ptr<State> m_state;
    std::map<const movie::ShapeGeometry*, std::vector<Path>> m_paths;
};

} // namespace support
