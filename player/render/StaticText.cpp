#include "player/render/StaticText.h"

#include "player/render/DrawShape.h"
#include "swf/Units.h"

#include <array>

namespace render {

void draw_static_text(const swf::DefineText& text, const GlyphSource& glyphs, const Matrix& matrix,
                      const ColorTransform& color, Bitmap& target, Rasterizer& rasterizer, FlattenCache* cache)
{
    if (color.hides_everything() || target.empty())
        return;
    Matrix const placed = matrix * from_swf(text.matrix);
    if (outside_target(movie::Bounds{swf::twips_to_px(text.bounds.xmin), swf::twips_to_px(text.bounds.ymin),
                                     swf::twips_to_px(text.bounds.xmax), swf::twips_to_px(text.bounds.ymax)},
                       placed, target, 1.0)) {
        return;
    }
    // Text state carries over from record to record until changed.
    uint16_t font_id = 0;
    double height = 0;
    swf::Rgba rgba{0, 0, 0, 255};
    double pen_x = 0, pen_y = 0;
    for (auto const& record : text.records) {
        if (record.font_id) {
            font_id = *record.font_id;
            height = record.height ? swf::twips_to_px(*record.height) : 0.0;
        }
        if (record.color)
            rgba = *record.color;
        if (record.x_offset)
            pen_x = swf::twips_to_px(*record.x_offset);
        if (record.y_offset)
            pen_y = swf::twips_to_px(*record.y_offset);

        // All glyphs of a record share one colour: one rasterizer pass.
        rasterizer.begin(target.width(), target.height());
        double const scale = height / kEmSquare;
        for (auto const& entry : record.glyphs) {
            if (auto const* glyph = glyphs.glyph(font_id, entry.index)) {
                Matrix const at = placed * Matrix{scale, 0, 0, scale, pen_x, pen_y};
                add_outline_fills(*glyph, at, rasterizer, 0, cache);
            }
            pen_x += swf::twips_to_px(entry.advance);
        }
        std::array<Paint, 2> const paints{Paint{}, paint_of(color.apply(rgba))};
        rasterizer.draw(target, paints);
    }
}

} // namespace render
