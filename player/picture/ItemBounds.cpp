#include "player/picture/ItemBounds.h"

#include "player/movie/TextLine.h"

#include <algorithm>
#include <cmath>

namespace picture {

namespace {

movie::Bounds united(const std::optional<movie::Bounds>& a, const movie::Bounds& b) {
    return a ? a->united(b) : b;
}

std::optional<movie::Bounds> nonempty(const movie::Bounds& bounds) {
    if (bounds.empty())
        return std::nullopt;
    return bounds;
}

} // namespace

std::optional<movie::Bounds> ItemBounds::local(const stage::DrawItem& item) {
    auto [it, fresh] = m_known.try_emplace(item.character);
    if (fresh)
        it->second = measure(item);
    const Measured& known = it->second;
    if (!known.end || !known.start)
        return known.start;
    // Every point, control point and line width of a morph shape goes
    // straight from its start to its end, so the box between the two ends'
    // boxes at the same ratio holds the shape.
    double const t = item.ratio / 65535.0;
    auto between = [t](double a, double b) { return a + (b - a) * t; };
    const movie::Bounds& a = *known.start;
    const movie::Bounds& b = *known.end;
    return movie::Bounds{between(a.xmin, b.xmin), between(a.ymin, b.ymin), between(a.xmax, b.xmax),
                         between(a.ymax, b.ymax)};
}

ItemBounds::Measured ItemBounds::measure(const stage::DrawItem& item) const {
    const movie::Character& character = *item.character;
    switch (item.kind) {
    case movie::DrawKind::Shape:
        if (!character.geometry)
            return {};
        return {nonempty(movie::outline_bounds(*character.geometry)), std::nullopt};
    case movie::DrawKind::MorphShape: {
        if (character.morph == nullptr)
            return {};
        auto start = nonempty(movie::outline_bounds(movie::decode_morph(*character.morph, 0)));
        auto end = nonempty(movie::outline_bounds(movie::decode_morph(*character.morph, 65535)));
        if (!start || !end)
            return {};
        return {start, end};
    }
    case movie::DrawKind::StaticText: {
        if (character.text == nullptr)
            return {};
        std::optional<movie::Bounds> out;
        movie::Matrix const placed = movie::from_swf(character.text->matrix);
        movie::walk_text_line(*character.text, [&](const movie::PlacedGlyph& g) {
            const movie::ShapeGeometry* glyph = m_glyphs.glyph(g.font_id, g.index);
            if (glyph == nullptr)
                return;
            movie::Bounds const outline = movie::outline_bounds(*glyph);
            if (outline.empty())
                return;
            out = united(out,
                         (placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y}).apply(outline));
        });
        return {out, std::nullopt};
    }
    case movie::DrawKind::EditText: {
        if (character.edit_text == nullptr)
            return {};
        // Its text is clipped to its box; the border and caret sit on it.
        return {nonempty(movie::from_swf(character.edit_text->bounds)), std::nullopt};
    }
    }
    return {};
}

raster::PixelBox device_box(const movie::Bounds& bounds, const movie::Matrix& matrix,
                            raster::PixelBox picture) {
    // Anti-aliasing reaches into the next pixel, a line drawn thinner than
    // a pixel is widened to one, a field's one-pixel border is snapped to
    // pixel centres: two pixels more on each side hold all of it.
    constexpr double kReach = 2;
    movie::Bounds const box = matrix.apply(bounds);
    // Far beyond the picture, or NaN from a damaged matrix: every
    // comparison below fails for NaN, so it counts as the whole picture.
    constexpr double kFar = 1e9;
    if (!(box.xmin > -kFar && box.ymin > -kFar && box.xmax < kFar && box.ymax < kFar))
        return picture;
    raster::PixelBox const out{static_cast<int>(std::floor(box.xmin - kReach)),
                               static_cast<int>(std::floor(box.ymin - kReach)),
                               static_cast<int>(std::ceil(box.xmax + kReach)),
                               static_cast<int>(std::ceil(box.ymax + kReach))};
    return out.intersected(picture);
}

} // namespace picture
