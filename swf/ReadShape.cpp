// Reading SHAPE / SHAPEWITHSTYLE records. Style indices are checked against
// the style set they refer to, so a reader of the Movie can index safely.

#include "swf/Records.h"
#include "swf/ShapeCodec.h"

#include <string>

namespace swf {

namespace {

// Reads a one-byte count, where 0xFF announces a 16-bit count except in Shape1. There 0xFF is
// simply 255; elsewhere the bytes FF 2C 01 give 300. `record_size` is the stored size of one style
// in bytes.
base::Result<std::size_t> read_style_count(BitReader& r, ShapeKind kind, std::size_t record_size) {
    std::size_t count = TRY(r.u8());
    if (count == 0xFF && kind != ShapeKind::Shape1)
        count = TRY(r.u16());
    // Each style takes at least `record_size` bytes: a count beyond what is
    // left cannot be true, and must not drive an allocation.
    if (count * record_size > r.remaining())
        return r.error("style count " + std::to_string(count) + " exceeds its record");
    return count;
}

// Call this directly after reading the type byte, since the error position is taken as one byte
// back from r. Refusing other types here matters because the callers go on to read plain colours,
// which only a solid fill has next.
base::Status check_fill_type(BitReader& r, uint8_t type) {
    if (type != FillStyle::kSolid)
        return base::Error::at(r.offset() - 1, "fill style type " + std::to_string(type) +
                                                   " is not supported (solid fills only)");
    return {};
}

// Fills come first, then lines, each list with its own count. The sizes passed on are 4 for a fill
// (type and RGB) and 5 for a line (16-bit width and RGB).
base::Result<StyleSet> read_style_set(BitReader& r, ShapeKind kind) {
    StyleSet set;
    std::size_t fills = TRY(read_style_count(r, kind, 4));
    set.fills.reserve(fills);
    for (std::size_t i = 0; i < fills; ++i) {
        FillStyle f;
        f.type = TRY(r.u8());
        TRY(check_fill_type(r, f.type));
        f.color = TRY(read_rgb(r));
        set.fills.push_back(f);
    }
    std::size_t lines = TRY(read_style_count(r, kind, 5));
    set.lines.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        LineStyle l;
        l.width = TRY(r.u16());
        l.color = TRY(read_rgb(r));
        set.lines.push_back(l);
    }
    return set;
}

base::Status check_index(std::size_t at, std::optional<uint32_t> index, std::size_t count,
                         const char* what) {
    // Indices are 1-based and 0 means no style, so an index equal to `count` is still valid: with
    // 3 fills, 0 to 3 pass and 4 is refused. An absent index passes too.
    if (index && *index > count)
        return base::Error::at(at, std::string(what) + " index " + std::to_string(*index) +
                                       " is past the " + std::to_string(count) +
                                       " styles of its set");
    return {};
}

} // namespace

// The widths and counts describe the style set in force. They are by-value parameters, overwritten
// here when a record brings a new set, so the caller's values stay as they were.
base::Result<std::vector<ShapeRecord>> read_shape_records(BitReader& r, ShapeKind kind,
                                                          unsigned fill_bits, unsigned line_bits,
                                                          StyleCounts counts) {
    std::vector<ShapeRecord> records;
    while (true) {
        std::size_t at = r.bit_offset();
        bool is_edge = TRY(r.flag());
        if (is_edge) {
            bool straight = TRY(r.flag());
            // Edge widths are stored less 2, so the 4-bit field covers 2 to 17 bits: a stored 5
            // means 7 bits for each delta.
            unsigned bits = TRY(r.ub(4)) + 2;
            if (straight) {
                StraightEdge e;
                bool general = TRY(r.flag());
                // A general line stores both deltas. Otherwise one more flag tells which single
                // delta follows, and the other keeps its default of 0.
                bool vertical = general ? false : TRY(r.flag());
                if (general || !vertical)
                    e.dx = TRY(r.sb(bits));
                if (general || vertical)
                    e.dy = TRY(r.sb(bits));
                records.push_back(e);
            } else {
                CurvedEdge e;
                e.control_dx = TRY(r.sb(bits));
                e.control_dy = TRY(r.sb(bits));
                e.anchor_dx = TRY(r.sb(bits));
                e.anchor_dy = TRY(r.sb(bits));
                records.push_back(e);
            }
            continue;
        }
        unsigned flags = TRY(r.ub(5));
        if (flags == 0)
            break; // end-of-shape record
        bool new_styles = flags & 0x10, has_line = flags & 0x08, has_fill1 = flags & 0x04;
        bool has_fill0 = flags & 0x02, has_move = flags & 0x01;
        StyleChange c;
        // The flag bits do not follow the field order: the move comes first, then fill 0, fill 1,
        // the line and last the new styles.
        if (has_move) {
            unsigned bits = TRY(r.ub(5));
            StyleChange::MoveTo m;
            m.x = TRY(r.sb(bits));
            m.y = TRY(r.sb(bits));
            c.move_to = m;
        }
        // The indices are read with the old widths even when this record brings a new style set,
        // because the new widths are stored after that set.
        if (has_fill0)
            c.fill_style0 = TRY(r.ub(fill_bits));
        if (has_fill1)
            c.fill_style1 = TRY(r.ub(fill_bits));
        if (has_line)
            c.line_style = TRY(r.ub(line_bits));
        if (new_styles) {
            if (kind != ShapeKind::Shape2)
                return base::Error::at(at, "new style set inside a shape that does not allow one");
            c.new_styles = TRY(read_style_set(r, kind));
            counts = {c.new_styles->fills.size(), c.new_styles->lines.size()};
            fill_bits = TRY(r.ub(4));
            line_bits = TRY(r.ub(4));
        }
        // These checks wait until a new set has replaced `counts`, so indices in such a record are
        // held against the new set, not the old one.
        TRY(check_index(at, c.fill_style0, counts.fills, "fill style 0"));
        TRY(check_index(at, c.fill_style1, counts.fills, "fill style 1"));
        TRY(check_index(at, c.line_style, counts.lines, "line style"));
        records.push_back(std::move(c));
    }
    // Whatever follows starts on a byte boundary, and read_glyph_table relies on this when it
    // expects the end of a glyph's bytes.
    r.align();
    return records;
}

base::Result<Shape> read_shape_with_style(BitReader& r, ShapeKind kind) {
    Shape shape;
    // The styles must be read first, as their counts are the limits for the indices in the
    // records.
    shape.styles = TRY(read_style_set(r, kind));
    unsigned fill_bits = TRY(r.ub(4));
    unsigned line_bits = TRY(r.ub(4));
    shape.records = TRY(read_shape_records(r, kind, fill_bits, line_bits,
                                           {shape.styles.fills.size(), shape.styles.lines.size()}));
    return shape;
}

base::Result<Glyph> read_glyph(BitReader& r) {
    r.align();
    unsigned fill_bits = TRY(r.ub(4));
    unsigned line_bits = TRY(r.ub(4));
    // The counts {1, 0} stand for the one implied fill and no line, so a fill index may be 0 or 1
    // and a line index only 0.
    return read_shape_records(r, ShapeKind::Glyph, fill_bits, line_bits, {1, 0});
}

base::Result<std::vector<MorphFillStyle>> read_morph_fills(BitReader& r) {
    // 9 bytes for each fill: the type, then start and end colours of 4 bytes each.
    std::size_t count = TRY(read_style_count(r, ShapeKind::Morph, 9));
    std::vector<MorphFillStyle> fills;
    fills.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        MorphFillStyle f;
        f.type = TRY(r.u8());
        TRY(check_fill_type(r, f.type));
        f.start_color = TRY(read_rgba(r));
        f.end_color = TRY(read_rgba(r));
        fills.push_back(f);
    }
    return fills;
}

base::Result<std::vector<MorphLineStyle>> read_morph_lines(BitReader& r) {
    // 12 bytes for each line: two 16-bit widths and two RGBA colours, start before end.
    std::size_t count = TRY(read_style_count(r, ShapeKind::Morph, 12));
    std::vector<MorphLineStyle> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        MorphLineStyle l;
        l.start_width = TRY(r.u16());
        l.end_width = TRY(r.u16());
        l.start_color = TRY(read_rgba(r));
        l.end_color = TRY(read_rgba(r));
        lines.push_back(l);
    }
    return lines;
}

} // namespace swf
