#pragma once

// The display list as the drawing side reads it: every visible object in
// draw order (parents' depths in order, each clip's or button's children
// where the clip stands), with everything needed to draw it and nothing
// that would let the reader change it.
//
//   walk_display(stage, [&](const DrawItem& item) { ... });
//
// Shapes, morph shapes and static texts come with their character (the
// loaded definitions; geometry of shapes is decoded in the character),
// text fields with their definition and their state right now: the text
// they show, the caret and selection (byte offsets into `text`), whether
// they have the focus, whether the caret shows in its blink and how far
// the line is scrolled (a field without the focus and not scrolled comes
// with only the part of its text its box can hold: as it is aligned, the
// start, the end or about the middle).
// Clips and buttons are not items of their
// own: their matrices and colour transforms are folded into their
// children's. Objects of clips or buttons with _visible false are left out.
//
// FIXME: placements with a clip depth (masks) are drawn as ordinary
// objects; the movie has none. Masking would need the mask's depth range
// in the item.

#include "player/movie/Character.h"
#include "player/movie/ColorTransform.h"
#include "player/movie/DrawKind.h"
#include "player/movie/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace stage {

class Stage;

struct DrawItem {
    movie::DrawKind kind = movie::DrawKind::Shape;
    uint32_t instance_id = 0;
    const movie::Character* character = nullptr;
    uint16_t ratio = 0;          // morph shapes: 0..65535
    movie::Matrix matrix;        // the character's own pixels to stage pixels
    movie::ColorTransform color; // composed from the object up to the main timeline

    // Text fields only. The text is where it is kept (ShownText.h): valid
    // until the stage next changes, however often the item is copied.
    std::string_view text;
    std::shared_ptr<const std::string> text_owner;
    std::size_t caret = 0;
    std::size_t selection_begin = 0;
    std::size_t selection_end = 0;
    bool focused = false;
    bool caret_shown = false; // the focused field's caret, in its blink
    double scroll = 0;        // how far the line is moved left, field pixels
    // A long line's scroll is from where this character (a byte offset)
    // starts at the line's left edge, not from the line's natural place.
    std::optional<std::size_t> scroll_anchor;
};

// Calls `visit` once per item, bottom first. The stage is not changed (the
// walk reads the variables text fields show, through the stage).
void walk_display(Stage& stage, const std::function<void(const DrawItem&)>& visit);

} // namespace stage
