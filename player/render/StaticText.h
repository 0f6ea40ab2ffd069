#pragma once

// Static texts (DefineText): lines of glyphs from a font's embedded
// outlines. The pen starts at the record's x and baseline; each glyph is
// its outline scaled by height / 1024 at the pen, then the pen moves right
// by the glyph's advance; the whole line is placed by the text's own
// matrix under the placement's.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/movie/TextLine.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/FlatShape.h"
#include "swf/Tags.h"

#include <cstdint>

namespace render {

// Where static texts find their fonts' decoded glyphs (in em units, as
// movie::decode_glyph gives them). nullptr for a font or index that does
// not exist: that glyph is skipped, its advance still taken.
class GlyphSource {
  public:
    virtual ~GlyphSource() = default;
    virtual const movie::ShapeGeometry* glyph(uint16_t font_id, uint32_t index) const = 0;
};

constexpr double kEmSquare = movie::kEmSquare;

void draw_static_text(const swf::DefineText& text, const GlyphSource& glyphs,
                      const movie::Matrix& matrix, const movie::ColorTransform& color,
                      raster::Bitmap& target, raster::Rasterizer& rasterizer,
                      FlattenCache* cache = nullptr);

} // namespace render
