/*
 * Converts em-square outlines into drawing records, either as a font's glyph in whole em units or
 * as a letter placed in a shape in pixels. Both routes skip contours without segments, reverse the
 * others before drawing, and set the fill once, at the first contour drawn, because it stays in
 * force for the contours after it.
 */
#include "content/GlyphShape.h"

#include <cmath>

namespace content {

EmContour reversed(const EmContour& contour) {
    EmContour out;
    if (contour.segments.empty()) {
        out.start = contour.start;
        return out;
    }
    // Start A with segments to B and C becomes start C with segments to B and A.
    out.start = contour.segments.back().to;
    for (std::size_t i = contour.segments.size(); i-- > 0;) {
        const EmSegment& s = contour.segments[i];
        // A quadratic run backwards keeps its control point; only its end changes, to the point
        // where the segment used to begin.
        EmPoint to = i == 0 ? contour.start : contour.segments[i - 1].to;
        out.segments.push_back(EmSegment{s.curved, s.control, to});
    }
    return out;
}

swf::Glyph glyph_records(const GlyphOutline& outline) {
    swf::Glyph records;
    auto unit = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    int32_t pen_x = 0, pen_y = 0;
    bool first = true;
    for (const EmContour& original : outline.contours) {
        if (original.segments.empty())
            continue;
        EmContour c = reversed(original);
        swf::StyleChange move;
        pen_x = unit(c.start.x);
        pen_y = unit(c.start.y);
        move.move_to = swf::StyleChange::MoveTo{pen_x, pen_y};
        if (first)
            move.fill_style0 = 1;
        first = false;
        records.emplace_back(move);
        for (const EmSegment& s : c.segments) {
            // Deltas are taken between rounded positions, so rounding errors do not pile up: x
            // 10.4 and 20.8 become 10 and 21, a delta of 11. A straight piece that rounds to no
            // movement is dropped.
            int32_t x = unit(s.to.x), y = unit(s.to.y);
            if (s.curved) {
                int32_t cx = unit(s.control.x), cy = unit(s.control.y);
                records.emplace_back(swf::CurvedEdge{cx - pen_x, cy - pen_y, x - cx, y - cy});
            } else if (x != pen_x || y != pen_y) {
                records.emplace_back(swf::StraightEdge{x - pen_x, y - pen_y});
            }
            pen_x = x;
            pen_y = y;
        }
    }
    return records;
}

void draw_letter(ShapeBuilder& builder, const GlyphOutline& outline, const LetterPlacement& at,
                 uint32_t fill) {
    // With y pointing down, negative y lies above the baseline and takes up_scale.
    auto px = [&](EmPoint p) {
        double scale = p.y < 0 ? at.up_scale : at.down_scale;
        return EmPoint{at.origin_x + p.x * at.x_scale, at.origin_y + p.y * scale};
    };
    bool first = true;
    for (const EmContour& original : outline.contours) {
        if (original.segments.empty())
            continue;
        EmContour c = reversed(original);
        // The caller's builder may arrive with other fills set, so both sides are set before the
        // first move.
        if (first) {
            builder.set_fill0(fill);
            builder.set_fill1(0);
            first = false;
        }
        EmPoint start = px(c.start);
        builder.move_to(start.x, start.y);
        for (const EmSegment& s : c.segments) {
            EmPoint to = px(s.to);
            if (s.curved) {
                EmPoint control = px(s.control);
                builder.curve_to(control.x, control.y, to.x, to.y);
            } else {
                builder.line_to(to.x, to.y);
            }
        }
    }
}

} // namespace content
