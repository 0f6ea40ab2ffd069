#include "player/picture/DrawWork.h"

#include "player/movie/TextLine.h"

#include <algorithm>
#include <cmath>

namespace picture {

namespace {

// Rows an edge from `a` to `b` (device pixels) crosses within `rows`,
// widened by `reach` each side (a stroke's half width).
uint64_t rows_crossed(movie::Point a, movie::Point b, double reach, int rows) {
    const double dy = std::abs(b.y - a.y) + 2 * reach + 1;
    // NaN or a vast extent: every row of the item's box.
    if (!(dy < static_cast<double>(rows)))
        return static_cast<uint64_t>(rows);
    return static_cast<uint64_t>(dy);
}

// A curve flattens to about sqrt(deviation / (8 * tolerance)) chords.
uint64_t chords(movie::Point from, movie::Point control, movie::Point to) {
    const double dx = from.x - 2 * control.x + to.x;
    const double dy = from.y - 2 * control.y + to.y;
    const double n = std::sqrt(std::sqrt(dx * dx + dy * dy) * 10.0);
    return n < 1 ? 1 : n < 1000 ? static_cast<uint64_t>(n) + 1 : 1000;
}

uint64_t shape_work(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                    raster::PixelBox reach, uint64_t limit) {
    const int rows = std::max(0, reach.ymax - reach.ymin);
    const uint64_t pixels = static_cast<uint64_t>(reach.area());
    const double scale = std::sqrt(std::abs(matrix.a * matrix.d - matrix.b * matrix.c));
    uint64_t work = 0;
    for (const movie::ShapeLayer& layer : geometry.layers) {
        work += pixels * kPixelWork * (1 + layer.lines.size());
        for (const movie::Edge& e : layer.edges) {
            if (work > limit)
                return work;
            const movie::Point from = matrix.apply(e.from);
            const movie::Point to = matrix.apply(e.to);
            const uint64_t n = e.curved ? chords(from, matrix.apply(e.control), to) : 1;
            if (e.fill0 != 0 || e.fill1 != 0)
                work += n * kEdgeWork + rows_crossed(from, to, 0, rows) * kRowWork;
            if (e.line != 0 && e.line <= layer.lines.size()) {
                // A stroke's piece becomes an outline of four sides and a
                // join, each crossing the rows the piece spans, widened.
                const double half = layer.lines[e.line - 1].width * scale / 2;
                work += 5 * n * kEdgeWork + 2 * rows_crossed(from, to, half, rows) * kStrokeRowWork;
            }
        }
    }
    return work;
}

} // namespace

uint64_t draw_budget(int width, int height) {
    return kDrawWorkPerFrame + kPassesPerPixel * kPixelWork * static_cast<uint64_t>(width) *
                                   static_cast<uint64_t>(height);
}

uint64_t item_work(const render::DrawItem& item, const movie::ShapeGeometry* geometry,
                   raster::PixelBox reach, uint64_t limit) {
    if (reach.empty() || item.color.hides_everything())
        return 0;
    switch (item.kind()) {
    case movie::DrawKind::Shape:
    case movie::DrawKind::MorphShape:
        return geometry ? shape_work(*geometry, item.matrix, reach, limit) : 0;
    case movie::DrawKind::StaticText: {
        auto const& text = std::get<render::StaticTextItem>(item.content);
        if (!text.text || !text.glyphs)
            return 0;
        const movie::Matrix placed = item.matrix * movie::from_swf(text.text->matrix);
        uint64_t work = 0;
        movie::walk_text_line(*text.text, [&](const movie::PlacedGlyph& g) {
            if (work > limit)
                return;
            if (const movie::ShapeGeometry* glyph = text.glyphs->glyph(g.font_id, g.index))
                work += shape_work(*glyph, placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y},
                                   reach, limit - std::min(limit, work));
        });
        return work;
    }
    case movie::DrawKind::EditText: {
        const render::TextFieldView* field = std::get<render::EditTextItem>(item.content).field;
        if (!field)
            return 0;
        // A field draws what its box shows, a character to every few
        // pixels at most, however long its text.
        const auto pixels = static_cast<uint64_t>(reach.area());
        const uint64_t shown =
            std::min<uint64_t>(field->text.size(), pixels / kPixelsPerCharacter + 64);
        return pixels * kPixelWork * 3 + shown * kCharacterWork;
    }
    }
    return 0;
}

} // namespace picture
