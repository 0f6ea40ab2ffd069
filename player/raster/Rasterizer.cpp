/*
 * Ends a pass: sorts the collected edges, has the fill or stroke rasterizer draw them, then
 * forgets them.
 */
#include "player/raster/Rasterizer.h"

namespace raster {

Paint paint_of(swf::Rgba color) {
    float const a = color.a / 255.0f;
    // White at alpha 51 becomes 0.2 in all four channels.
    return {color.r / 255.0f * a, color.g / 255.0f * a, color.b / 255.0f * a, a};
}

void Rasterizer::draw(Bitmap& target, std::span<const Paint> paints) {
    if (auto const edges = m_edges.sort(target, EdgeList::Columns::Needed))
        m_fills.draw(*edges, target, paints);
    // Comes after drawing because the sorted spans point into the edge list; runs even when
    // nothing was drawn.
    m_edges.forget();
}

void Rasterizer::draw_union(Bitmap& target, Paint paint, Overlap overlap) {
    if (auto const edges = m_edges.sort(target, EdgeList::Columns::Unused))
        m_strokes.draw(*edges, target, paint, overlap);
    m_edges.forget();
}

} // namespace raster
