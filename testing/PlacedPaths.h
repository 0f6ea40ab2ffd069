#pragma once

// What the path-drawing reference canvases (AggCanvas, Blend2dCanvas)
// share: each shape's paths chained once and kept, so that a frame only
// places them (a shape must therefore outlive the canvas that drew it), and
// the walk that places a shape's paths, or a static text's glyphs as our
// static texts move the pen, handing each path to the canvas's own drawing
// with its colour and the matrix's scale (for line widths).

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/movie/TextLine.h"
#include "player/render/StaticText.h"
#include "testing/ShapePaths.h"

#include <cmath>
#include <map>
#include <vector>

namespace support {

class PlacedPaths {
  public:
    // draw(path, matrix, colour, scale) for each path of `geometry` whose
    // colour is not wholly transparent.
    template <typename Draw>
    void shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
               const movie::ColorTransform& color, Draw&& draw) {
        double const scale = std::sqrt(std::abs(matrix.determinant()));
        for (ShapePath const& path : paths_of(geometry)) {
            swf::Rgba const c = color.apply(path.color);
            if (c.a != 0)
                draw(path, matrix, c, scale);
        }
    }

    // draw(path, matrix, colour, 1) for each path of each glyph of `text`,
    // in its record's colour.
    template <typename Draw>
    void text(const swf::DefineText& text, const render::GlyphSource& glyphs,
              const movie::Matrix& matrix, const movie::ColorTransform& color, Draw&& draw) {
        movie::Matrix const placed = matrix * movie::from_swf(text.matrix);
        movie::walk_text_line(text, [&](const movie::PlacedGlyph& g) {
            auto const* glyph = glyphs.glyph(g.font_id, g.index);
            if (!glyph)
                return;
            swf::Rgba const c = color.apply(g.color);
            movie::Matrix const m = placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y};
            for (ShapePath const& path : paths_of(*glyph))
                draw(path, m, c, 1.0);
        });
    }

  private:
    const std::vector<ShapePath>& paths_of(const movie::ShapeGeometry& geometry) {
        auto found = m_paths.find(&geometry);
        if (found != m_paths.end())
            return found->second;
        return m_paths.emplace(&geometry, shape_paths(geometry)).first->second;
    }

    std::map<const movie::ShapeGeometry*, std::vector<ShapePath>> m_paths;
};

} // namespace support
