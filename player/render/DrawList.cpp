#include "player/render/DrawList.h"

#include "player/movie/TextLine.h"
#include "player/render/DrawShape.h"

namespace render {

void Renderer::draw_frame(swf::Rgba background, std::span<const DrawItem> items,
                          raster::Bitmap& target) {
    target.fill(raster::premultiplied(background.r, background.g, background.b, 255));
    draw(items, target);
    end_frame();
}

void Renderer::end_frame() {
    m_flattened.end_frame();
    m_morphs.end_frame();
}

void Renderer::draw_region(swf::Rgba background, std::span<const DrawItem> items,
                           raster::Bitmap& target, raster::PixelBox box) {
    box = box.intersected(target.box());
    if (box.empty())
        return;
    target.fill(box, raster::premultiplied(background.r, background.g, background.b, 255));
    draw_over(items, target, box);
}

void Renderer::draw_over(std::span<const DrawItem> items, raster::Bitmap& target,
                         raster::PixelBox box) {
    box = box.intersected(target.box());
    if (box.empty())
        return;
    m_rasterizer.set_frame_clip(box);
    draw(items, target);
    m_rasterizer.lift_frame_clip();
}

void Renderer::keep(const DrawItem& item) {
    if (item.kind == DrawKind::Shape && item.geometry) {
        m_flattened.keep(*item.geometry, item.matrix);
    } else if (item.kind == DrawKind::StaticText && item.text && item.glyphs) {
        Matrix const placed = item.matrix * from_swf(item.text->matrix);
        movie::walk_text_line(
            *item.text,
            [&](const movie::PlacedGlyph& g) {
                if (auto const* glyph = item.glyphs->glyph(g.font_id, g.index))
                    m_flattened.keep(*glyph, placed * Matrix{g.scale, 0, 0, g.scale, g.x, g.y});
            },
            [](swf::Rgba) {});
    } else if (item.kind == DrawKind::Morph && !item.geometry && item.morph) {
        if (auto const* geometry = m_morphs.keep(*item.morph, item.ratio))
            m_morphs.flattened().keep(*geometry, item.matrix);
    }
}

void Renderer::draw(std::span<const DrawItem> items, raster::Bitmap& target) {
    for (auto const& item : items)
        draw(item, target);
}

void Renderer::draw(const DrawItem& item, raster::Bitmap& target) {
    switch (item.kind) {
    case DrawKind::Shape:
        if (item.geometry)
            draw_shape(*item.geometry, item.matrix, item.color, target, m_rasterizer, &m_flattened);
        return;
    case DrawKind::Morph:
        // A geometry handed in is the caller's, for this frame only.
        if (item.geometry) {
            draw_shape(*item.geometry, item.matrix, item.color, target, m_rasterizer);
        } else if (item.morph) {
            if (auto const* kept = m_morphs.at(*item.morph, item.ratio)) {
                draw_shape(*kept, item.matrix, item.color, target, m_rasterizer,
                           &m_morphs.flattened());
            } else {
                movie::ShapeGeometry const geometry = movie::decode_morph(*item.morph, item.ratio);
                draw_shape(geometry, item.matrix, item.color, target, m_rasterizer);
            }
        }
        return;
    case DrawKind::StaticText:
        if (item.text && item.glyphs)
            draw_static_text(*item.text, *item.glyphs, item.matrix, item.color, target,
                             m_rasterizer, &m_flattened);
        return;
    case DrawKind::TextField:
        if (item.field)
            draw_text_field(*item.field, m_fonts, item.matrix, item.color, target, m_rasterizer,
                            &m_flattened);
        return;
    }
}

} // namespace render
