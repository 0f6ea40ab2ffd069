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

void add_rectangle(Rasterizer& rasterizer, const Matrix& m, movie::Bounds box, uint32_t fill) {
    Point const corners[4] = {m.apply({box.xmin, box.ymin}), m.apply({box.xmax, box.ymin}),
                              m.apply({box.xmax, box.ymax}), m.apply({box.xmin, box.ymax})};
    rasterizer.add_polygon(corners, fill);
}

// The device box of the field, for clipping its contents.
void clip_to(Rasterizer& rasterizer, const Matrix& m, movie::Bounds box) {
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

FieldLayout layout_text_field(const TextFieldView& field, FontLibrary& fonts) {
    FieldLayout layout;
    if (!field.definition)
        return layout;
    swf::DefineEditText const& definition = *field.definition;
    movie::Bounds const box = from_swf(definition.bounds);
    double const height = font_height(definition);
    std::u32string const text = base::decode_utf8(field.text);
    FontFace* face = fonts.face(field.font_name, field.weight, field.slant);
    layout.face = face;

    double const ascent = face ? face->ascent() : 0.8;
    double const descent = face ? face->descent() : 0.2;
    layout.top = box.ymin + kFieldGutter;
    layout.baseline = layout.top + ascent * height;
    layout.bottom = layout.baseline + descent * height;

    std::vector<double> advances;
    advances.reserve(text.size());
    double width = 0;
    for (char32_t code : text) {
        double const advance = face ? face->glyph(code).advance * height : 0.0;
        advances.push_back(advance);
        width += advance;
    }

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
    double x = left - field.scroll;
    if (align == 1)
        x = right - width - field.scroll;
    else if (align == 2)
        x = (left + right - width) / 2 - field.scroll;
    layout.x.reserve(text.size() + 1);
    for (double advance : advances) {
        layout.x.push_back(x);
        x += advance;
    }
    layout.x.push_back(x);
    return layout;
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
    std::u32string const text = base::decode_utf8(field.text);
    std::size_t const count = text.size();
    std::size_t const caret = std::min(field.caret, count);
    std::size_t const anchor = std::min(field.selection_anchor, count);
    std::size_t const selection_begin = std::min(caret, anchor);
    std::size_t const selection_end = std::max(caret, anchor);
    bool const focused = field.focus == Focus::Focused;
    bool const selecting = focused && selection_begin < selection_end;

    if (selecting) {
        rasterizer.begin(target.width(), target.height());
        clip_to(rasterizer, matrix, box);
        add_rectangle(
            rasterizer, matrix,
            {layout.x[selection_begin], layout.top, layout.x[selection_end], layout.bottom}, 1);
        std::array<Paint, 2> const paints{Paint{}, highlight};
        rasterizer.draw(target, paints);
    }

    if (layout.face && count > 0) {
        // Fill 1: the text colour; fill 2: selected text, light on the highlight.
        rasterizer.begin(target.width(), target.height());
        clip_to(rasterizer, matrix, box);
        double const height = font_height(definition);
        FontFace* face = layout.face;
        for (std::size_t i = 0; i < count; ++i) {
            // Glyphs scrolled out of the box are not drawn at all (a glyph
            // may overhang its advance, hence the margin of a font height).
            if (layout.x[i + 1] < box.xmin - height || layout.x[i] > box.xmax + height)
                continue;
            FontGlyph const& glyph = face->glyph(text[i]);
            Matrix const at = matrix * Matrix{height, 0, 0, height, layout.x[i], layout.baseline};
            bool const selected = selecting && i >= selection_begin && i < selection_end;
            add_outline_fills(glyph.outline, at, rasterizer, selected ? 1 : 0, cache);
        }
        swf::Rgba const text_color = definition.color ? *definition.color : swf::Rgba{0, 0, 0, 255};
        std::array<Paint, 3> const paints{Paint{}, paint_of(color.apply(text_color)),
                                          highlight_text};
        rasterizer.draw(target, paints);
    }

    if (focused && !selecting && field.blink == CaretBlink::On) {
        rasterizer.begin(target.width(), target.height());
        clip_to(rasterizer, matrix, box);
        Point const line[2] = {snapped(matrix, {layout.x[caret], layout.top}),
                               snapped(matrix, {layout.x[caret], layout.bottom})};
        stroke_polyline(line, 1.0, Closure::Open, 1, rasterizer);
        rasterizer.draw_union(target, black);
    }
}

} // namespace render
