/*
 * Lays out one line of text as a list of boundaries, x positions paired with byte offsets, and
 * paints the field from that list. Short lines are measured whole and then aligned; long or
 * anchored ones are walked outwards from an origin and trimmed to the box. Drawing is a series of
 * rasterizer passes, each opened with begin and ended by a draw call, from back to front: box and
 * outline, selection highlight, glyphs, caret. Layout and drawing both decode through
 * character_at, so they agree on where characters start, malformed bytes included.
 */
#include "player/render/TextField.h"

#include "base/Utf8.h"
#include "player/raster/Stroker.h"
#include "player/render/DrawShape.h"
#include "swf/Units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render {

using movie::ColorTransform;
using movie::from_swf;
using movie::Matrix;
using movie::Point;

using fonts::FontFace;
using fonts::FontGlyph;
using fonts::FontLibrary;
using raster::Bitmap;
using raster::Closure;
using raster::Paint;
using raster::paint_of;
using raster::Rasterizer;
using raster::stroke_polyline;

namespace {

double font_height(const swf::DefineEditText& field) {
    return swf::twips_to_px(field.font_height);
}

// The corners are mapped one by one, so a rotated or skewed field gets a true parallelogram rather
// than its bounding box.
void add_rectangle(Rasterizer& rasterizer, const Matrix& m, movie::Bounds box, uint32_t fill) {
    Point const corners[4] = {m.apply({box.xmin, box.ymin}), m.apply({box.xmax, box.ymin}),
                              m.apply({box.xmax, box.ymax}), m.apply({box.xmin, box.ymax})};
    rasterizer.add_polygon(corners, fill);
}

// The device box of the field, for clipping its contents.
void clip_to(Rasterizer& rasterizer, const Matrix& m, movie::Bounds box) {
    // The clip is an upright rectangle: under rotation or skew it is the bounds of the mapped box.
    // The passes here set it after begin and before adding shapes.
    movie::Bounds const device = m.apply(box);
    rasterizer.set_clip(device.xmin, device.ymin, device.xmax, device.ymax);
}

// One-pixel lines (border, caret) of an upright field sit on pixel centres,
// so that they show as one crisp pixel instead of two grey halves.
Point snapped(const Matrix& m, Point p) {
    Point const device = m.apply(p);
    if (m.b != 0 || m.c != 0)
        return device;
    return {std::floor(device.x) + 0.5, std::floor(device.y) + 0.5};
}

} // namespace

namespace {

// A decoded character and the byte offset just after it, from which the next one is read.
struct Character {
    char32_t code = 0;
    std::size_t next = 0;
};

// The character that starts at byte `at`, as base::decode_utf8 reads it: a
// byte that starts no well-formed sequence is one U+FFFD.
Character character_at(std::string_view text, std::size_t at) {
    // `at` must lie before the end of the text. A malformed byte still moves on by one, so loops
    // that follow `next` make progress.
    if (auto sequence = base::decode_utf8_at(text, at))
        return {sequence->code, at + sequence->length};
    return {base::kReplacementCharacter, at + 1};
}

// The start of the character that ends at byte `at`, stepping as
// character_at does.
std::size_t character_before(std::string_view text, std::size_t at) {
    // The step back is only a guess until decoding forward from it ends exactly at `at`. If it
    // went from a stray continuation byte back to an "a", the "a" ends too early, so the stray
    // byte counts as a character of its own.
    std::size_t const before = base::previous_character(text, at);
    return character_at(text, before).next == at ? before : at - 1;
}

// An edge between two characters: the byte offset there and its x in field pixels.
struct Boundary {
    std::size_t at = 0;
    double x = 0;
};

} // namespace

FieldLayout layout_text_field(const TextFieldView& field, FontLibrary& fonts, double reach) {
    FieldLayout layout;
    if (!field.definition)
        return layout;
    swf::DefineEditText const& definition = *field.definition;
    movie::Bounds const box = from_swf(definition.bounds);
    double const height = font_height(definition);
    std::string_view const text = field.text;
    FontFace* face = fonts.face(field.font_name, field.weight, field.slant);
    layout.face = face;
    // Without a face the advances are 0: the boundaries share one x, but offsets stay valid and
    // the caret can still be placed.
    auto const advance_of = [&](char32_t code) {
        return face ? face->glyph(code).advance * height : 0.0;
    };

    double const ascent = face ? face->ascent() : 0.8;
    double const descent = face ? face->descent() : 0.2;
    layout.top = box.ymin + kFieldGutter;
    layout.baseline = layout.top + ascent * height;
    layout.bottom = layout.baseline + descent * height;

    double left_margin = 0, right_margin = 0, indent = 0;
    uint8_t align = 0;
    if (definition.layout) {
        left_margin = swf::twips_to_px(definition.layout->left_margin);
        right_margin = swf::twips_to_px(definition.layout->right_margin);
        indent = swf::twips_to_px(definition.layout->indent);
        align = definition.layout->align;
    }
    double const left = box.xmin + kFieldGutter + left_margin + indent;
    double const right = box.xmax - kFieldGutter - right_margin;
    layout.left = left;
    layout.right = right;

    // The limit counts bytes, not characters. An anchor sends even a short line down the other
    // path, since its place no longer follows from its alignment.
    if (!field.scroll_anchor && text.size() <= kWholeLineBytes) {
        // Right and centre alignment need the total width before the first x is known, so the
        // advances are kept and placed in a second loop.
        std::vector<double> advances;
        advances.reserve(text.size());
        layout.at.reserve(text.size() + 1);
        double width = 0;
        for (std::size_t at = 0; at < text.size();) {
            Character const c = character_at(text, at);
            double const advance = advance_of(c.code);
            advances.push_back(advance);
            layout.at.push_back(at);
            width += advance;
            at = c.next;
        }
        layout.at.push_back(text.size());
        // With left 2, right 98 and a width of 40, the line starts at 2, 58 or 30 for left, right
        // or centre. Other align values fall back to left.
        double x = left - field.scroll;
        if (align == 1)
            x = right - width - field.scroll;
        else if (align == 2)
            x = (left + right - width) / 2 - field.scroll;
        layout.x.reserve(advances.size() + 1);
        for (double advance : advances) {
            layout.x.push_back(x);
            x += advance;
        }
        // The closing boundary makes one entry more than there are characters; an empty text still
        // has one, where its caret stands.
        layout.x.push_back(x);
        return layout;
    }

    // A long line: laid out from an origin outwards, over what the box
    // shows (glyphs may overhang their advance by about a font height) and
    // the reach beyond it. A line too long to measure whole centres on its
    // middle character and right-aligns on its end.
    layout.whole = false;
    double const from = box.xmin - height - reach;
    double const to = box.xmax + height + reach;
    std::size_t origin = 0;
    double origin_x = left - field.scroll;
    if (field.scroll_anchor) {
        // The anchor may be past the end or inside a character, so it is clamped and aligned
        // first. It sits at the left edge whatever the alignment, as origin_x keeps its initial
        // value.
        origin = base::character_start(text, std::min(*field.scroll_anchor, text.size()));
    } else if (align == 1) {
        origin = text.size();
        origin_x = right - field.scroll;
    } else if (align == 2) {
        origin = base::character_start(text, text.size() / 2);
        origin_x = (left + right) / 2 - field.scroll;
    }
    std::vector<Boundary> before;
    Boundary edge{origin, origin_x};
    // Stops at the text's start, at the character limit, or once an edge has passed `from`. That
    // last edge is kept, so a character straddling the limit stays complete.
    while (edge.at > 0 && before.size() < kMaxLaidOut && edge.x >= from) {
        std::size_t const start = character_before(text, edge.at);
        edge = {start, edge.x - advance_of(character_at(text, start).code)};
        before.push_back(edge);
    }
    // The leftward walk collected its edges nearest first; reversing them gives the ascending
    // order that the binary searches rely on.
    std::vector<Boundary> line(before.rbegin(), before.rend());
    line.push_back({origin, origin_x});
    edge = {origin, origin_x};
    for (std::size_t walked = 0; edge.at < text.size() && walked < kMaxLaidOut && edge.x <= to;
         ++walked) {
        Character const c = character_at(text, edge.at);
        edge = {c.next, edge.x + advance_of(c.code)};
        line.push_back(edge);
    }
    // Characters wholly outside are left out: those the walk crossed to
    // reach the box from an origin beyond it.
    std::size_t first = 0;
    // Looks one boundary ahead to keep the character that crosses `from`: with from = -10 and
    // edges -30, -18, -6, the line starts at -18.
    while (first + 1 < line.size() && line[first + 1].x < from)
        ++first;
    std::size_t last = line.size() - 1;
    // Mirrors the trimming on the left. Stopping at `first` leaves at least one boundary.
    while (last > first && line[last - 1].x > to)
        --last;
    layout.x.reserve(last - first + 1);
    layout.at.reserve(last - first + 1);
    for (std::size_t i = first; i <= last; ++i) {
        layout.x.push_back(line[i].x);
        layout.at.push_back(line[i].at);
    }
    // Judged by the offsets kept after trimming, not by where the walks stopped.
    layout.has_start = line[first].at == 0;
    layout.has_end = line[last].at == text.size();
    return layout;
}

// Binary search over the ascending offsets. An offset inside a character matches no entry and also
// gives nothing.
std::optional<std::size_t> boundary_index(const FieldLayout& layout, std::size_t offset) {
    auto const found = std::lower_bound(layout.at.begin(), layout.at.end(), offset);
    if (found == layout.at.end() || *found != offset)
        return std::nullopt;
    return static_cast<std::size_t>(found - layout.at.begin());
}

void draw_text_field(const TextFieldView& field, FontLibrary& fonts, const Matrix& matrix,
                     const ColorTransform& color, Bitmap& target, Rasterizer& rasterizer,
                     FlattenCache* cache) {
    if (!field.definition || color.hides_everything() || target.empty())
        return;
    swf::DefineEditText const& definition = *field.definition;
    movie::Bounds const box = from_swf(definition.bounds);
    if (outside_target(box, matrix, target, 1.0))
        return;

    Paint const black = paint_of(color.apply({0, 0, 0, 255}));
    Paint const white = paint_of(color.apply({255, 255, 255, 255}));
    Paint const highlight = paint_of(color.apply(kSelectionBackground));
    Paint const highlight_text = paint_of(color.apply(kSelectionText));
    if (definition.has(swf::DefineEditText::kBorder)) {
        rasterizer.begin(target.width(), target.height());
        add_rectangle(rasterizer, matrix, box, 1);
        std::array<Paint, 2> const background{Paint{}, white};
        rasterizer.draw(target, background);
        // The outline is a hairline: one device pixel whatever the scale.
        rasterizer.begin(target.width(), target.height());
        Point const outline[5] = {
            snapped(matrix, {box.xmin, box.ymin}), snapped(matrix, {box.xmax, box.ymin}),
            snapped(matrix, {box.xmax, box.ymax}), snapped(matrix, {box.xmin, box.ymax}),
            snapped(matrix, {box.xmin, box.ymin})};
        stroke_polyline(outline, 1.0, Closure::Closed, 1, rasterizer);
        rasterizer.draw_union(target, black);
    }

    FieldLayout const layout = layout_text_field(field, fonts);
    if (layout.x.empty())
        return;
    std::string_view const text = field.text;
    // Offsets past the end of the current text count as its end, which keeps the later lookups
    // within the text.
    std::size_t const caret = std::min(field.caret, text.size());
    std::size_t const anchor = std::min(field.selection_anchor, text.size());
    std::size_t const selection_begin = std::min(caret, anchor);
    std::size_t const selection_end = std::max(caret, anchor);
    bool const focused = field.focus == Focus::Focused;
    bool const selecting = focused && selection_begin < selection_end;
    // Where a boundary lies, or the edge of the laid-out part it is beyond.
    auto const x_of = [&](std::size_t offset) {
        // Finds the first boundary at or after the offset. With offsets 100 to 180 laid out, a
        // selection from 40 to 500 is highlighted from the first x to the last.
        auto const found = std::lower_bound(layout.at.begin(), layout.at.end(), offset);
        if (found == layout.at.end())
            return layout.x.back();
        return layout.x[static_cast<std::size_t>(found - layout.at.begin())];
    };

    if (selecting) {
        rasterizer.begin(target.width(), target.height());
        clip_to(rasterizer, matrix, box);
        add_rectangle(rasterizer, matrix,
                      {x_of(selection_begin), layout.top, x_of(selection_end), layout.bottom}, 1);
        std::array<Paint, 2> const paints{Paint{}, highlight};
        rasterizer.draw(target, paints);
    }

    if (layout.face && layout.x.size() > 1) {
        // Fill 1: the text colour; fill 2: selected text, light on the highlight.
        rasterizer.begin(target.width(), target.height());
        clip_to(rasterizer, matrix, box);
        double const height = font_height(definition);
        FontFace* face = layout.face;
        // Entry i + 1 is where character i ends, so the last entry starts no glyph.
        for (std::size_t i = 0; i + 1 < layout.x.size(); ++i) {
            // Glyphs scrolled out of the box are not drawn at all (a glyph
            // may overhang its advance, hence the margin of a font height).
            if (layout.x[i + 1] < box.xmin - height || layout.x[i] > box.xmax + height)
                continue;
            FontGlyph const& glyph = face->glyph(character_at(text, layout.at[i]).code);
            // Scales the em-sized outline by the font height and puts its origin at the pen on the
            // baseline, before the field's own matrix applies.
            Matrix const at = matrix * Matrix{height, 0, 0, height, layout.x[i], layout.baseline};
            bool const selected =
                selecting && layout.at[i] >= selection_begin && layout.at[i] < selection_end;
            // The offset is added to the outline's fill number, so selected glyphs take the third
            // paint and one draw call serves both colours.
            add_outline_fills(glyph.outline, at, rasterizer, selected ? 1 : 0, cache);
        }
        swf::Rgba const text_color = definition.color ? *definition.color : swf::Rgba{0, 0, 0, 255};
        std::array<Paint, 3> const paints{Paint{}, paint_of(color.apply(text_color)),
                                          highlight_text};
        rasterizer.draw(target, paints);
    }

    // On a long line the caret may lie outside the part laid out. It is then left out, not moved
    // to the edge as x_of does for a selection.
    std::optional<std::size_t> const caret_index = boundary_index(layout, caret);
    if (focused && !selecting && field.blink == CaretBlink::On && caret_index) {
        double const caret_x = layout.x[*caret_index];
        rasterizer.begin(target.width(), target.height());
        clip_to(rasterizer, matrix, box);
        // Both ends are snapped after mapping, so in an upright field they share a pixel column
        // and the caret stays one pixel wide at any scale.
        Point const line[2] = {snapped(matrix, {caret_x, layout.top}),
                               snapped(matrix, {caret_x, layout.bottom})};
        stroke_polyline(line, 1.0, Closure::Open, 1, rasterizer);
        rasterizer.draw_union(target, black);
    }
}

} // namespace render
