/*
 * Draws lists of items in order, handing each one to the drawing routine for its content. All of
 * them share one rasterizer, and shapes and text also share a cache of flattened outlines, while
 * morphs have a cache of their own. A whole frame ends with end_frame() for both caches; after
 * region or overlay drawing the caller has to call it, once keep() has been called for items that
 * are shown but were skipped.
 */
#include "player/render/DrawList.h"

#include "player/movie/TextLine.h"
#include "player/render/DrawShape.h"

namespace render {

void Renderer::draw_frame(swf::Rgba background, std::span<const DrawItem> items,
                          raster::Bitmap& target) {
    // Alpha is forced to 255, so the target starts opaque whatever the background's own alpha, and
    // premultiplying leaves the colour channels as they are.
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
    // Clipped here too because callers can come straight in; for a box from draw_region this
    // changes nothing.
    box = box.intersected(target.box());
    if (box.empty())
        return;
    // The clip is state of the shared rasterizer and has to cover every item drawn below. It must
    // be lifted afterwards, or later draws would be confined to this box as well.
    m_rasterizer.set_frame_clip(box);
    draw(items, target);
    m_rasterizer.lift_frame_clip();
}

void Renderer::keep(const DrawItem& item) {
    if (auto const* shape = std::get_if<ShapeItem>(&item.content); shape && shape->geometry) {
        m_flattened.keep(*shape->geometry, item.matrix);
    } else if (auto const* text = std::get_if<StaticTextItem>(&item.content);
               text && text->text && text->glyphs) {
        // Read from right to left, a glyph is scaled and placed in its line, then moved by the
        // text's matrix, then by the item's. The cache is given that full product for each glyph.
        movie::Matrix const placed = item.matrix * movie::from_swf(text->text->matrix);
        movie::walk_text_line(
            *text->text,
            [&](const movie::PlacedGlyph& g) {
                if (auto const* glyph = text->glyphs->glyph(g.font_id, g.index))
                    m_flattened.keep(*glyph,
                                     placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y});
            },
            [](swf::Rgba) {});
    } else if (auto const* morph = std::get_if<MorphShapeItem>(&item.content);
               morph && morph->morph) {
        // Morph outlines are flattened in the cache that belongs to m_morphs, the same one draw()
        // passes on for them, so they must be kept there and not in m_flattened.
        if (auto const* geometry = m_morphs.keep(*morph->morph, morph->ratio))
            m_morphs.flattened().keep(*geometry, item.matrix);
    }
}

void Renderer::draw(std::span<const DrawItem> items, raster::Bitmap& target) {
    for (auto const& item : items)
        draw(item, target);
}

void Renderer::draw(const DrawItem& item, raster::Bitmap& target) {
    movie::Matrix const& m = item.matrix;
    movie::ColorTransform const& c = item.color;
    if (auto const* shape = std::get_if<ShapeItem>(&item.content)) {
        if (shape->geometry)
            draw_shape(*shape->geometry, m, c, target, m_rasterizer, &m_flattened);
    } else if (auto const* morph = std::get_if<MorphShapeItem>(&item.content)) {
        if (!morph->morph)
            return;
        if (auto const* kept = m_morphs.at(*morph->morph, morph->ratio)) {
            draw_shape(*kept, m, c, target, m_rasterizer, &m_morphs.flattened());
        } else {
            // With nothing kept for this ratio, the shape is decoded into a local that ends with
            // this block. It is drawn without a cache, so draw_shape flattens it afresh.
            movie::ShapeGeometry const geometry = movie::decode_morph(*morph->morph, morph->ratio);
            draw_shape(geometry, m, c, target, m_rasterizer);
        }
    } else if (auto const* text = std::get_if<StaticTextItem>(&item.content)) {
        if (text->text && text->glyphs)
            draw_static_text(*text->text, *text->glyphs, m, c, target, m_rasterizer, &m_flattened);
    } else if (auto const* field = std::get_if<EditTextItem>(&item.content)) {
        if (field->field)
            draw_text_field(*field->field, m_fonts, m, c, target, m_rasterizer, &m_flattened);
    }
}

} // namespace render
