/*
 * Draws a shape layer by layer: first the layer's fills in one rasterizer pass, then its lines on
 * top, one pass per visible line style, before the next layer starts. Flattened outlines leave out
 * the matrix's translation, which is added as edges go to the rasterizer, so the matrix used for
 * drawing must be the one used for flattening. add_outline_fills only collects edges and leaves
 * beginning and drawing the pass to its caller.
 */
#include "player/render/DrawShape.h"

#include "player/raster/Stroker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

bool outside_target(const movie::Bounds& bounds, const movie::Matrix& matrix,
                    const raster::Bitmap& target, double margin) {
    // The margin widens the target on all four sides: with a margin of 1, a box whose xmax is -0.5
    // still counts as inside, one whose xmax is -1.5 does not.
    movie::Bounds const box = matrix.apply(bounds);
    // NaN from a damaged matrix fails every comparison: treat it as outside.
    bool const inside = box.xmax >= -margin && box.ymax >= -margin &&
                        box.xmin <= target.width() + margin && box.ymin <= target.height() + margin;
    return !inside;
}

namespace {

void add_fills(const FlatLayer& layer, movie::Point translation, raster::Rasterizer& rasterizer,
               uint32_t fill_base) {
    rasterizer.add_edges(layer.fills, translation, fill_base, layer.fill_box);
}

void draw_lines(const movie::ShapeLayer& layer, const FlatLayer& flat, const movie::Matrix& matrix,
                const movie::ColorTransform& color, raster::Bitmap& target,
                raster::Rasterizer& rasterizer) {
    if (flat.lines.empty())
        return;
    movie::Point const translation{matrix.tx, matrix.ty};
    // One pass per line style, in the order of the styles.
    for (uint32_t style = 1; style <= layer.lines.size(); ++style) {
        // Styles are numbered from 1, hence the shift by one. The alpha is tested after the colour
        // transform, so a style faded out completely costs no pass.
        swf::Rgba const c = color.apply(layer.lines[style - 1].color);
        if (c.a == 0)
            continue;
        rasterizer.begin(target.width(), target.height());
        auto const* boundary =
            style <= flat.boundaries.size() ? &flat.boundaries[style - 1] : nullptr;
        // A stored boundary goes in as it stands and is drawn with Overlap::None. When the style
        // has none, or the stroke method is not Fast, the outlines of its lines are added one by
        // one below and draw_union counts overlaps once.
        if (boundary && *boundary && rasterizer.stroke_method() == raster::StrokeMethod::Fast) {
            rasterizer.add_edges((*boundary)->edges, translation, 0, (*boundary)->box);
            rasterizer.draw_union(target, raster::paint_of(c), raster::Overlap::None);
            continue;
        }
        for (FlatLine const& line : flat.lines) {
            // The layer's lines of all styles sit in one list, so each pass picks out its own.
            if (line.line == style)
                raster::add_outline(line.outline, translation, 1, rasterizer);
        }
        rasterizer.draw_union(target, raster::paint_of(c));
    }
}

} // namespace

void add_outline_fills(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                       raster::Rasterizer& rasterizer, uint32_t fill_base, FlattenCache* cache) {
    // Holds the result when there is no cache; it is declared before the reference so that it
    // lives as long as `flat` is used.
    FlatShape uncached;
    FlatShape const& flat = cache ? cache->flattened(geometry, matrix, kCurveTolerance)
                                  : (uncached = flatten_shape(geometry, matrix, kCurveTolerance));
    for (FlatLayer const& layer : flat.layers)
        add_fills(layer, {matrix.tx, matrix.ty}, rasterizer, fill_base);
}

void draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                const movie::ColorTransform& color, raster::Bitmap& target,
                raster::Rasterizer& rasterizer, FlattenCache* cache) {
    if (color.hides_everything() || target.empty())
        return;
    // Tested before flattening, so a shape that lies off the target costs only a bounds check. The
    // margin of 1 keeps shapes that just touch the edge.
    if (outside_target(cache ? cache->outline_bounds(geometry) : movie::outline_bounds(geometry),
                       matrix, target, 1.0))
        return;
    FlatShape uncached;
    FlatShape const& flat = cache ? cache->flattened(geometry, matrix, kCurveTolerance)
                                  : (uncached = flatten_shape(geometry, matrix, kCurveTolerance));
    movie::Point const translation{matrix.tx, matrix.ty};
    for (std::size_t i = 0; i < geometry.layers.size() && i < flat.layers.size(); ++i) {
        movie::ShapeLayer const& layer = geometry.layers[i];
        // Fill numbers start at 1, so entry 0 stays a default paint: three fill styles take four
        // entries, the first style at index 1.
        std::vector<raster::Paint> paints(layer.fills.size() + 1);
        for (std::size_t f = 0; f < layer.fills.size(); ++f)
            paints[f + 1] = raster::paint_of(color.apply(layer.fills[f].color));
        rasterizer.begin(target.width(), target.height());
        add_fills(flat.layers[i], translation, rasterizer, 0);
        // The fills must be drawn before draw_lines, which calls begin() again on the same
        // rasterizer.
        rasterizer.draw(target, paints);
        draw_lines(layer, flat.layers[i], matrix, color, target, rasterizer);
    }
}

} // namespace render
