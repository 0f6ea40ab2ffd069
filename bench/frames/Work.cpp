/*
 * Measures how much work a screen gives a rasterizer and fits a linear cost to measured times.
 * count_work flattens each item's shape or glyphs to count the pixel rows their edges cross, then
 * draws the item by itself to count the pixels it changes. fit_work takes those counts with one
 * time per entry, in the same order, and solves for the cost of a crossing, of a pixel and of a
 * fixed part.
 */
#include "Work.h"

#include "player/movie/TextLine.h"
#include "player/render/DrawShape.h"
#include "player/render/FlatShape.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace bench {

namespace {

// The pixel rows of a `size` tall target the edge from a to b crosses.
double rows_crossed(movie::Point a, movie::Point b, int size) {
    // An edge from y 1.2 to 3.5 gives top 1 and bottom 4, so 3 rows. One wholly above or below the
    // target gives a negative difference, which becomes 0. The level edge needs its own case: at y
    // 2.5 floor and ceil would still make it one row.
    double const top = std::max(0.0, std::floor(std::min(a.y, b.y)));
    double const bottom = std::min(static_cast<double>(size), std::ceil(std::max(a.y, b.y)));
    return a.y == b.y ? 0 : std::max(0.0, bottom - top);
}

double crossings_of(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix, int size) {
    render::FlatShape const flat =
        render::flatten_shape(geometry, matrix, render::kCurveTolerance, render::Strokes::United);
    // The flattened points are taken without the matrix's translation, so it is added back before
    // rows are clipped to the target.
    movie::Point const move{matrix.tx, matrix.ty};
    auto moved = [move](movie::Point p) { return movie::Point{p.x + move.x, p.y + move.y}; };
    double count = 0;
    for (render::FlatLayer const& layer : flat.layers) {
        for (render::FlatEdge const& e : layer.fills)
            if (e.fill0 != e.fill1)
                count += rows_crossed(moved(e.from), moved(e.to), size);
        // A style with a united boundary is counted from that alone; adding its lines' outlines
        // too would count the stroke twice.
        for (std::size_t style = 0; style < layer.boundaries.size(); ++style) {
            if (auto const& boundary = layer.boundaries[style]) {
                for (render::FlatEdge const& e : boundary->edges)
                    count += rows_crossed(moved(e.from), moved(e.to), size);
                continue;
            }
            for (render::FlatLine const& line : layer.lines) {
                // Line styles are numbered from 1, boundaries from 0.
                if (line.line != style + 1)
                    continue;
                for (raster::OutlineLoop const& loop : line.outline)
                    for (std::size_t i = 0; i < loop.points.size(); ++i)
                        count +=
                            rows_crossed(moved(loop.points[i]),
                                         moved(loop.points[(i + 1) % loop.points.size()]), size);
            }
        }
    }
    return count;
}

} // namespace

Work count_work(const std::vector<render::DrawItem>& items,
                const std::vector<const movie::ShapeGeometry*>& shapes,
                const render::GlyphSource& glyphs, int size) {
    Work work;
    // The background's share: 160000 pixels at size 400, before any item.
    work.pixels = static_cast<double>(size) * size;
    // A background no item is drawn in: every pixel an item changes shows.
    raster::Pixel const key = raster::premultiplied(3, 5, 7, 255);
    raster::Bitmap bitmap(size, size);
    render::Renderer renderer;
    for (std::size_t i = 0; i < items.size(); ++i) {
        render::DrawItem const& item = items[i];
        if (auto const* text = std::get_if<render::StaticTextItem>(&item.content)) {
            // A glyph is scaled and placed in its line first, then by the text's matrix, then by
            // the item's.
            movie::Matrix const placed = item.matrix * movie::from_swf(text->text->matrix);
            movie::walk_text_line(
                *text->text,
                [&](const movie::PlacedGlyph& g) {
                    if (auto const* glyph = glyphs.glyph(g.font_id, g.index))
                        work.crossings += crossings_of(
                            *glyph, placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y}, size);
                },
                [](swf::Rgba) {});
        } else if (shapes[i]) {
            work.crossings += crossings_of(*shapes[i], item.matrix, size);
        }
        // Cleared for each item, so pixels hidden under later items still count.
        bitmap.fill(key);
        renderer.draw(item, bitmap);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                work.pixels += !(bitmap.row(y)[x] == key);
    }
    return work;
}

Fit fit_work(const std::vector<Work>& work, const std::vector<double>& times) {
    // The normal equations of the three unknowns, each point weighed by
    // 1 / time^2 so that the small screens count as much as the large.
    double m[3][4] = {};
    for (std::size_t i = 0; i < work.size(); ++i) {
        double const row[3] = {work[i].crossings, work[i].pixels, 1.0};
        // Dividing by the squared time makes the fit minimize relative error, so times must not be
        // zero.
        double const w = 1.0 / (times[i] * times[i]);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c)
                m[r][c] += w * row[r] * row[c];
            m[r][3] += w * row[r] * times[i];
        }
    }
    for (int p = 0; p < 3; ++p) {
        int best = p;
        for (int r = p + 1; r < 3; ++r)
            if (std::abs(m[r][p]) > std::abs(m[best][p]))
                best = r;
        std::swap(m[p], m[best]);
        // The points do not determine three unknowns; misfit stays empty.
        if (m[p][p] == 0)
            return {};
        // Clearing the column above the pivot as well as below leaves a diagonal system, so no
        // back substitution is needed.
        for (int r = 0; r < 3; ++r) {
            if (r == p)
                continue;
            double const f = m[r][p] / m[p][p];
            for (int c = p; c < 4; ++c)
                m[r][c] -= f * m[p][c];
        }
    }
    Fit fit{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2], {}};
    for (std::size_t i = 0; i < work.size(); ++i) {
        double const predicted = fit.a * work[i].crossings + fit.b * work[i].pixels + fit.c;
        // A prediction of 12 for a time of 10 gives 0.2.
        fit.misfit.push_back(std::abs(predicted - times[i]) / times[i]);
    }
    return fit;
}

} // namespace bench
