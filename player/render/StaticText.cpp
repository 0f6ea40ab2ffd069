/*
 * Paints a static text record by record: the line walker hands over placed glyphs, whose outlines
 * gather in the rasterizer, then the record's colour, which paints what has gathered. Texts that
 * are invisible or outside the target are dropped before any of this.
 */
#include "player/render/StaticText.h"

#include "player/movie/TextLine.h"
#include "player/render/DrawShape.h"

#include <array>

namespace render {

void draw_static_text(const swf::DefineText& text, const GlyphSource& glyphs,
                      const movie::Matrix& matrix, const movie::ColorTransform& color,
                      raster::Bitmap& target, raster::Rasterizer& rasterizer, FlattenCache* cache) {
    if (color.hides_everything() || target.empty())
        return;
    movie::Matrix const placed = matrix * movie::from_swf(text.matrix);
    if (outside_target(movie::from_swf(text.bounds), placed, target, 1.0))
        return;
    // All glyphs of a record share one colour: one rasterizer pass each.
    rasterizer.begin(target.width(), target.height());
    movie::walk_text_line(
        text,
        [&](const movie::PlacedGlyph& g) {
            if (auto const* glyph = glyphs.glyph(g.font_id, g.index))
                add_outline_fills(*glyph, placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y},
                                  rasterizer, 0, cache);
        },
        [&](swf::Rgba rgba) {
            // Fill 0 is the empty paint; the glyphs go in with fill offset 0, so their fill 1
            // takes this colour.
            std::array<raster::Paint, 2> const paints{raster::Paint{},
                                                      raster::paint_of(color.apply(rgba))};
            rasterizer.draw(target, paints);
            // Opens an empty pass for the next record, whose colour may differ.
            rasterizer.begin(target.width(), target.height());
        });
}

} // namespace render
