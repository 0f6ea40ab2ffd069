#pragma once

// Text fields (DefineEditText) drawn with system fonts: one line of the
// field's current text in the face its font definition names, at the
// field's height and colour, aligned left, right or centred inside the box
// less 2 px on each side (the gap the format keeps between box and text),
// baseline at the face's ascent below the box's top plus 2 px, the line
// moved left by the field's scroll offset. Bordered fields draw a white box
// with a black outline first; a focused field shows its selection (a dark
// highlight behind light text, the platform's selected-text look) or, in
// the on phase of its blink, its caret. Everything is drawn under the
// field's full matrix, so a stretched field stretches its glyphs, and kept
// inside its box.

#include "player/fonts/FontLibrary.h"
#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/FlatShape.h"
#include "swf/Tags.h"

#include <cstddef>
#include <string>

namespace render {

enum class Focus { None, Focused };
enum class CaretBlink { On, Off };

// What the stage knows of a field when it is drawn.
struct TextFieldView {
    const swf::DefineEditText* definition = nullptr;
    std::string font_name; // the font definition's name, e.g. "Arial"
    fonts::FontWeight weight =
        fonts::FontWeight::Regular; // Bold when the definition's bold flag is set
    std::string text;               // UTF-8: what the field shows now
    Focus focus = Focus::None;
    // Positions in characters (code points) of `text`; a selection runs
    // from min to max of the two and is empty when they are equal.
    std::size_t caret = 0;
    std::size_t selection_anchor = 0;
    // How far the line is moved left (the field's pixels) to keep the
    // caret in sight.
    double scroll = 0;
    CaretBlink blink = CaretBlink::On;
    fonts::FontSlant slant = fonts::FontSlant::Upright; // Italic for the definition's italic flag
};

// The selected-text look: the platform's highlight colour behind text in
// its highlight text colour.
constexpr swf::Rgba kSelectionBackground{0x00, 0x00, 0x80, 0xFF};
constexpr swf::Rgba kSelectionText{0xFF, 0xFF, 0xFF, 0xFF};

// The gap between a field's box and its text, px.
constexpr double kFieldGutter = 2;

void draw_text_field(const TextFieldView& field, fonts::FontLibrary& fonts,
                     const movie::Matrix& matrix, const movie::ColorTransform& color,
                     raster::Bitmap& target, raster::Rasterizer& rasterizer,
                     FlattenCache* cache = nullptr);

// The laid-out line, in the field's own pixels: where each character
// starts (one more entry: where the line ends), scrolled by the view's
// scroll offset, the baseline, and the part of the line the box shows
// (`left` to `right`). For tests and for placing the caret from a click.
struct FieldLayout {
    std::vector<double> x; // size = characters + 1
    double baseline = 0;
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    fonts::FontFace* face = nullptr;
};
FieldLayout layout_text_field(const TextFieldView& field, fonts::FontLibrary& fonts);

} // namespace render
