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
//
// A long line (past kWholeLineBytes, or one the stage anchors) is laid out
// only around what its box shows: from an origin character outwards, as
// far as the box and a reach beyond it go, kMaxLaidOut characters at most
// each way. So a field holding megabytes costs a blink or a key what a
// box-full does, and a short line is laid out whole, from its start.

#include "player/fonts/FontLibrary.h"
#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/FlatShape.h"
#include "swf/Tags.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace render {

enum class Focus { None, Focused };
enum class CaretBlink { On, Off };

// Lines of at most this many bytes are laid out whole, from their natural
// place for their alignment.
constexpr std::size_t kWholeLineBytes = 1024;
// A longer line lays out at most this many characters either way from its
// origin (glyphs far narrower than a pixel could otherwise fill a box with
// the whole text).
constexpr std::size_t kMaxLaidOut = 2048;

// What the stage knows of a field when it is drawn.
struct TextFieldView {
    const swf::DefineEditText* definition = nullptr;
    std::string font_name; // the font definition's name, e.g. "Arial"
    fonts::FontWeight weight =
        fonts::FontWeight::Regular; // Bold when the definition's bold flag is set
    std::string_view text;          // UTF-8: what the field shows now
    Focus focus = Focus::None;
    // Byte offsets into `text`, at character starts; a selection runs from
    // min to max of the two and is empty when they are equal.
    std::size_t caret = 0;
    std::size_t selection_anchor = 0;
    // How far the line is moved left (the field's pixels) to keep the
    // caret in sight: from its natural place or, with `scroll_anchor`, from
    // where the character at that byte offset starts at the line's left
    // edge (a long line the stage scrolled).
    double scroll = 0;
    CaretBlink blink = CaretBlink::On;
    std::optional<std::size_t> scroll_anchor = std::nullopt;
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

// The laid-out line, in the field's own pixels: where each character laid
// out starts (one more entry: where the last one ends), scrolled by the
// view's scroll offset, with its byte offset in the text; whether those
// reach the line's start and end; the baseline, and the part of the line
// the box shows (`left` to `right`). A whole line has an entry for every
// character. For drawing, for tests and for placing the caret from a click.
struct FieldLayout {
    std::vector<double> x;       // ascending
    std::vector<std::size_t> at; // same size as x
    bool whole = true;           // every character, from the line's natural place
    bool has_start = true;
    bool has_end = true;
    double baseline = 0;
    double top = 0;
    double bottom = 0;
    double left = 0;
    double right = 0;
    fonts::FontFace* face = nullptr;
};
// `reach`: how far beyond the box (each side, field pixels) a long line is
// laid out besides what the box can show.
FieldLayout layout_text_field(const TextFieldView& field, fonts::FontLibrary& fonts,
                              double reach = 0);
// The entry of `layout` for the boundary at byte `offset`; nothing when it
// lies outside the part laid out.
std::optional<std::size_t> boundary_index(const FieldLayout& layout, std::size_t offset);

} // namespace render
