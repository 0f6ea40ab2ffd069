#pragma once

// Glyph outlines turned into the movie's records: a font's glyph shape on
// the 1024-unit em square, or letters laid into a shape at a size and
// place. Contours are turned to run clockwise on screen, so the letter lies
// on each edge's fill0 side as the edge model wants (a TrueType outline,
// once y points down, runs the other way).

#include "content/GlyphSource.h"
#include "content/ShapeBuilder.h"
#include "swf/Tags.h"

namespace content {

// The contour run backwards: same points, opposite direction.
EmContour reversed(const EmContour& contour);

// A font's glyph: points rounded to whole em units, the pen kept in those
// units so every contour closes exactly; fill0 = 1 on the first move.
swf::Glyph glyph_records(const GlyphOutline& outline);

// Where a letter goes in a shape: x = origin_x + em.x * x_scale and
// y = origin_y + em.y * (above or below the baseline) scale, in pixels.
// Separate scales above and below the baseline let a face's ascenders and
// descenders be fitted to a box independently.
struct LetterPlacement {
    double origin_x = 0;
    double origin_y = 0;
    double x_scale = 1;
    double up_scale = 1;
    double down_scale = 1;
};

// Adds the letter's contours to the builder with the given fill on fill0.
void draw_letter(ShapeBuilder& builder, const GlyphOutline& outline, const LetterPlacement& at,
                 uint32_t fill);

} // namespace content
