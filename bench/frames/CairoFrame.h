#pragma once

// A scene drawn by cairo as a program using the library would draw it:
// each fill region of a layer as its own path (the region's edges chained
// into closed contours, non-zero rule), each line style stroked with round
// caps and joins, static texts glyph by glyph. Contours are chained once
// per shape and kept; each frame only places them.

#include "player/movie/ShapeGeometry.h"
#include "player/render/StaticText.h"
#include "player/render/Transform.h"

#include <map>
#include <memory>
#include <vector>

namespace bench {

class CairoFrame {
  public:
    CairoFrame(int width, int height);
    ~CairoFrame();
    CairoFrame(const CairoFrame&) = delete;
    CairoFrame& operator=(const CairoFrame&) = delete;

    void clear(swf::Rgba color);
    void draw_shape(const movie::ShapeGeometry& geometry, const render::Matrix& matrix,
                    const render::ColorTransform& color);
    void draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                   const render::Matrix& matrix, const render::ColorTransform& color);

    // One region or line style: contours of edges, in shape pixels.
    struct Path {
        swf::Rgba color;
        double width = 0; // lines only
        bool line = false;
        std::vector<std::vector<movie::Edge>> contours;
    };

  private:
    const std::vector<Path>& paths_of(const movie::ShapeGeometry& geometry);
    struct State;
    std::unique_ptr<State> m_state;
    std::map<const movie::ShapeGeometry*, std::vector<Path>> m_paths;
};

} // namespace bench
