// Writing shape records. The style index widths of each part of the path
// (from one style set to the next) are the smallest that hold both the size
// of its style set and every index written with them.

#include "swf/Records.h"
#include "swf/ShapeCodec.h"

#include <algorithm>

namespace swf {

namespace {

// Outside Shape1, 0xFF is an escape for a 16-bit count: 254 takes one byte, while 255 takes three.
// Shape1 has no escape, so there 255 is a plain count.
void write_style_count(BitWriter& w, ShapeKind kind, std::size_t count) {
    if (kind == ShapeKind::Shape1) {
        VERIFY(count <= 0xFF);
        w.u8(static_cast<uint8_t>(count));
        return;
    }
    VERIFY(count <= 0xFFFF);
    if (count < 0xFF) {
        w.u8(static_cast<uint8_t>(count));
    } else {
        w.u8(0xFF);
        w.u16(static_cast<uint16_t>(count));
    }
}

void write_style_set(BitWriter& w, ShapeKind kind, const StyleSet& set) {
    write_style_count(w, kind, set.fills.size());
    for (const auto& f : set.fills) {
        w.u8(f.type);
        write_rgb(w, f.color);
    }
    write_style_count(w, kind, set.lines.size());
    for (const auto& l : set.lines) {
        w.u16(l.width);
        write_rgb(w, l.color);
    }
}

struct IndexBits {
    unsigned fill = 0;
    unsigned line = 0;
};

// Widths for the records from `from` on, up to and including the record
// that brings the next style set (its indices still use these widths).
IndexBits section_bits(const std::vector<ShapeRecord>& records, std::size_t from,
                       StyleCounts counts) {
    // Starting from the set's size keeps the widths valid even if no record selects a style. Three
    // fills need 2 bits; an index of 4 in some record would raise that to 3.
    uint32_t max_fill = static_cast<uint32_t>(counts.fills);
    uint32_t max_line = static_cast<uint32_t>(counts.lines);
    for (std::size_t i = from; i < records.size(); ++i) {
        const auto* c = std::get_if<StyleChange>(&records[i]);
        if (c == nullptr)
            continue;
        max_fill = std::max({max_fill, c->fill_style0.value_or(0), c->fill_style1.value_or(0)});
        max_line = std::max(max_line, c->line_style.value_or(0));
        if (c->new_styles)
            break;
    }
    return {unsigned_bits(max_fill), unsigned_bits(max_line)};
}

// The 4-bit field stores the width less 2, so widths run from 2 to 17. The raised minimum applies
// to the field alone, so callers must write their deltas with at least 2 bits too.
void write_edge_bits(BitWriter& w, unsigned bits) {
    bits = std::max(bits, 2u);
    VERIFY(bits <= 17);
    w.ub(4, bits - 2);
}

} // namespace

// The records form one bit stream without padding between them. A first bit of 1 means an edge,
// and the second then tells straight from curved; 0 means a style change. Only the end of the
// shape is aligned to a byte.
void write_shape_records(BitWriter& w, ShapeKind kind, const std::vector<ShapeRecord>& records,
                         StyleCounts counts) {
    // Glyphs use fixed widths: one bit for the fill index, 0 or 1, and none for lines.
    IndexBits bits = kind == ShapeKind::Glyph ? IndexBits{1, 0} : section_bits(records, 0, counts);
    w.ub(4, bits.fill);
    w.ub(4, bits.line);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ShapeRecord& record = records[i];
        if (const auto* e = std::get_if<StraightEdge>(&record)) {
            w.flag(true);
            w.flag(true);
            if (e->dx != 0 && e->dy != 0) {
                unsigned n = std::max(signed_bits(e->dx), signed_bits(e->dy));
                write_edge_bits(w, n);
                w.flag(true);
                w.sb(std::max(n, 2u), e->dx);
                w.sb(std::max(n, 2u), e->dy);
            } else {
                // An edge along an axis stores one delta and a direction bit. For dx 0 and dy -5
                // the width is 4, stored as 2, then come the flags false and true, then -5 in 4
                // bits. An edge with both deltas 0 also lands here, as a vertical one of length 0.
                bool vertical = e->dx == 0;
                int32_t d = vertical ? e->dy : e->dx;
                unsigned n = std::max(signed_bits(d), 2u);
                write_edge_bits(w, n);
                w.flag(false);
                w.flag(vertical);
                w.sb(n, d);
            }
        } else if (const auto* e = std::get_if<CurvedEdge>(&record)) {
            w.flag(true);
            w.flag(false);
            // All four deltas share one width, so the largest sets the cost of the others.
            unsigned n = std::max({signed_bits(e->control_dx), signed_bits(e->control_dy),
                                   signed_bits(e->anchor_dx), signed_bits(e->anchor_dy), 2u});
            write_edge_bits(w, n);
            w.sb(n, e->control_dx);
            w.sb(n, e->control_dy);
            w.sb(n, e->anchor_dx);
            w.sb(n, e->anchor_dy);
        } else {
            const auto& c = std::get<StyleChange>(record);
            // An empty change would read as the end of the shape.
            VERIFY(c.move_to || c.fill_style0 || c.fill_style1 || c.line_style || c.new_styles);
            w.flag(false);
            // The flags run from new styles down to the move, but the fields follow in the
            // opposite order: move, fill 0, fill 1, line, new styles.
            w.flag(c.new_styles.has_value());
            w.flag(c.line_style.has_value());
            w.flag(c.fill_style1.has_value());
            w.flag(c.fill_style0.has_value());
            w.flag(c.move_to.has_value());
            if (c.move_to) {
                // The move has a 5-bit width field that stores the width itself, with neither the
                // offset nor the minimum of 2 that edges have.
                unsigned n = std::max(signed_bits(c.move_to->x), signed_bits(c.move_to->y));
                w.ub(5, n);
                w.sb(n, c.move_to->x);
                w.sb(n, c.move_to->y);
            }
            if (c.fill_style0)
                w.ub(bits.fill, *c.fill_style0);
            if (c.fill_style1)
                w.ub(bits.fill, *c.fill_style1);
            if (c.line_style)
                w.ub(bits.line, *c.line_style);
            if (c.new_styles) {
                VERIFY(kind == ShapeKind::Shape2);
                write_style_set(w, kind, *c.new_styles);
                // This record's own indices went out above with the old widths. The new ones cover
                // the records from the next one on and must be written right after the style set,
                // before any of them.
                bits = section_bits(records, i + 1,
                                    {c.new_styles->fills.size(), c.new_styles->lines.size()});
                w.ub(4, bits.fill);
                w.ub(4, bits.line);
            }
        }
    }
    // One zero for "not an edge" and five clear flags, the same bits an empty style change would
    // give.
    w.ub(6, 0); // end-of-shape record
    w.align();
}

void write_shape_with_style(BitWriter& w, ShapeKind kind, const Shape& shape) {
    write_style_set(w, kind, shape.styles);
    write_shape_records(w, kind, shape.records,
                        {shape.styles.fills.size(), shape.styles.lines.size()});
}

void write_glyph(BitWriter& w, const Glyph& glyph) {
    w.align();
    // The counts have no effect for glyphs, whose widths are fixed.
    write_shape_records(w, ShapeKind::Glyph, glyph, {1, 0});
}

void write_morph_fills(BitWriter& w, const std::vector<MorphFillStyle>& fills) {
    write_style_count(w, ShapeKind::Morph, fills.size());
    for (const auto& f : fills) {
        w.u8(f.type);
        write_rgba(w, f.start_color);
        write_rgba(w, f.end_color);
    }
}

// Both widths come first, then both colours, so the start and end values are not stored as two
// separate groups.
void write_morph_lines(BitWriter& w, const std::vector<MorphLineStyle>& lines) {
    write_style_count(w, ShapeKind::Morph, lines.size());
    for (const auto& l : lines) {
        w.u16(l.start_width);
        w.u16(l.end_width);
        write_rgba(w, l.start_color);
        write_rgba(w, l.end_color);
    }
}

} // namespace swf
