// Writing the definition tags: shapes, morph shapes, fonts and texts.

#include "swf/Records.h"
#include "swf/ShapeCodec.h"
#include "swf/TagCodec.h"

#include <algorithm>

namespace swf {

namespace {

// Encodes each glyph on its own, because the offset tables need the glyph sizes before any glyph
// is written. A glyph ends byte-aligned, so the pieces can be joined as they are.
std::vector<std::vector<uint8_t>> encode_glyphs(const std::vector<Glyph>& glyphs) {
    std::vector<std::vector<uint8_t>> out;
    out.reserve(glyphs.size());
    for (const auto& g : glyphs) {
        BitWriter w;
        write_glyph(w, g);
        out.push_back(w.take());
    }
    return out;
}

} // namespace

void write_body(BitWriter& w, const DefineShape& t) {
    w.u16(t.id);
    write_rect(w, t.bounds);
    // Version 1 limits each style list to 255 entries and allows no new styles inside the path;
    // the other versions take the extended count.
    write_shape_with_style(w, t.version == 1 ? ShapeKind::Shape1 : ShapeKind::Shape2, t.shape);
}

void write_body(BitWriter& w, const DefineMorphShape& t) {
    w.u16(t.id);
    write_rect(w, t.start_bounds);
    write_rect(w, t.end_bounds);
    // The styles and start edges are collected apart because their byte length is written before
    // them. A reader can use it to jump straight to the end edges.
    BitWriter front;
    write_morph_fills(front, t.fills);
    write_morph_lines(front, t.lines);
    StyleCounts counts{t.fills.size(), t.lines.size()};
    write_shape_records(front, ShapeKind::Morph, t.start_edges, counts);
    w.u32(static_cast<uint32_t>(front.size()));
    w.bytes(front.data());
    // The end edges carry moves only; their widths start from no styles.
    write_shape_records(w, ShapeKind::Morph, t.end_edges, {});
}

void write_body(BitWriter& w, const DefineFont& t) {
    w.u16(t.id);
    auto glyphs = encode_glyphs(t.glyphs);
    // Offsets count from the start of the table, which takes two bytes per glyph. The first offset
    // therefore also tells the glyph count: 6 means three glyphs.
    std::size_t offset = glyphs.size() * 2;
    for (const auto& g : glyphs) {
        VERIFY(offset <= 0xFFFF);
        w.u16(static_cast<uint16_t>(offset));
        offset += g.size();
    }
    for (const auto& g : glyphs)
        w.bytes(g);
}

void write_body(BitWriter& w, const DefineFontInfo2& t) {
    w.u16(t.font_id);
    w.string_u8_length(t.name);
    w.u8(t.flags);
    w.u8(t.language);
    // No count is stored; the codes run to the end of the body.
    for (uint16_t c : t.codes)
        w.u16(c);
}

void write_body(BitWriter& w, const DefineFont2& t) {
    auto glyphs = encode_glyphs(t.glyphs);
    std::size_t glyph_bytes = 0;
    for (const auto& g : glyphs)
        glyph_bytes += g.size();
    // No layout data is written below, so the flag must be cleared or a reader would look for it.
    // A wide-offset flag already set in the tag is kept even if the offsets would fit. With 99
    // glyphs of 65335 bytes in total the sum is exactly 65535 and stays narrow; one byte more
    // turns it wide.
    uint8_t flags = t.flags & static_cast<uint8_t>(~DefineFont2::kHasLayout);
    // Offsets that do not fit 16 bits force the wide form.
    if ((glyphs.size() + 1) * 2 + glyph_bytes > 0xFFFF)
        flags |= DefineFont2::kWideOffsets;
    bool wide_offsets = flags & DefineFont2::kWideOffsets;
    bool wide_codes = flags & DefineFont2::kWideCodes;
    std::size_t width = wide_offsets ? 4 : 2;

    w.u16(t.id);
    w.u8(flags);
    w.u8(t.language);
    w.string_u8_length(t.name);
    VERIFY(glyphs.size() <= 0xFFFF && t.codes.size() == glyphs.size());
    w.u16(static_cast<uint16_t>(glyphs.size()));
    auto put_offset = [&](std::size_t v) {
        if (wide_offsets)
            w.u32(static_cast<uint32_t>(v));
        else
            w.u16(static_cast<uint16_t>(v));
    };
    // The table has one entry more than there are glyphs. Two glyphs of 10 and 12 bytes with
    // narrow offsets give 6, 16 and, for the code table, 28.
    std::size_t offset = (glyphs.size() + 1) * width;
    for (const auto& g : glyphs) {
        put_offset(offset);
        offset += g.size();
    }
    put_offset(offset); // the code table follows the glyphs
    for (const auto& g : glyphs)
        w.bytes(g);
    for (uint16_t c : t.codes) {
        if (wide_codes)
            w.u16(c);
        else
            w.u8(static_cast<uint8_t>(c));
    }
}

void write_body(BitWriter& w, const DefineText& t) {
    w.u16(t.id);
    write_rect(w, t.bounds);
    write_matrix(w, t.matrix);
    // One pair of widths serves the whole tag and precedes the records, so a first pass finds the
    // largest needs over all glyphs before anything is written with them.
    uint32_t max_index = 0;
    unsigned advance_bits = 0;
    for (const auto& rec : t.records) {
        for (const auto& g : rec.glyphs) {
            max_index = std::max(max_index, g.index);
            advance_bits = std::max(advance_bits, signed_bits(g.advance));
        }
    }
    unsigned glyph_bits = unsigned_bits(max_index);
    w.u8(static_cast<uint8_t>(glyph_bits));
    w.u8(static_cast<uint8_t>(advance_bits));
    for (const auto& rec : t.records) {
        // The top bit is set in every record, so no record can start with the zero byte that ends
        // the list.
        uint8_t flags = 0x80;
        if (rec.font_id)
            flags |= 0x08;
        if (rec.color)
            flags |= 0x04;
        if (rec.y_offset)
            flags |= 0x02;
        if (rec.x_offset)
            flags |= 0x01;
        w.u8(flags);
        if (rec.font_id)
            w.u16(*rec.font_id);
        if (rec.color)
            write_rgb(w, *rec.color);
        // The x offset is written before the y offset, although its flag is the lower bit.
        if (rec.x_offset)
            w.s16(*rec.x_offset);
        if (rec.y_offset)
            w.s16(*rec.y_offset);
        // The height has no flag of its own: it goes with the font and comes after the offsets. A
        // font without a height gets 0, since the field must be there.
        if (rec.font_id)
            w.u16(rec.height.value_or(0));
        VERIFY(rec.glyphs.size() <= 0xFF);
        w.u8(static_cast<uint8_t>(rec.glyphs.size()));
        for (const auto& g : rec.glyphs) {
            w.ub(glyph_bits, g.index);
            w.sb(advance_bits, g.advance);
        }
        // The glyph entries are packed bits, while the next record's flags start on a whole byte.
        w.align();
    }
    w.u8(0); // end of the text records
}

void write_body(BitWriter& w, const DefineEditText& t) {
    using E = DefineEditText;
    w.u16(t.id);
    write_rect(w, t.bounds);
    // The presence bits are rebuilt from the optionals and replace those in t.flags, so flags and
    // fields cannot disagree. The remaining bits pass through unchanged.
    uint16_t has = 0;
    if (t.initial_text)
        has |= E::kHasText;
    if (t.color)
        has |= E::kHasTextColor;
    if (t.max_length)
        has |= E::kHasMaxLength;
    if (t.font_id)
        has |= E::kHasFont;
    if (t.layout)
        has |= E::kHasLayout;
    constexpr uint16_t kAllHas =
        E::kHasText | E::kHasTextColor | E::kHasMaxLength | E::kHasFont | E::kHasLayout;
    uint16_t flags = static_cast<uint16_t>((t.flags & ~kAllHas) | has);
    // The high byte goes first here, the reverse of the format's usual 16-bit order, so a single
    // u16 would swap the two halves.
    w.u8(static_cast<uint8_t>(flags >> 8));
    w.u8(static_cast<uint8_t>(flags & 0xFF));
    if (t.font_id) {
        w.u16(*t.font_id);
        w.u16(t.font_height);
    }
    if (t.color)
        write_rgba(w, *t.color);
    if (t.max_length)
        w.u16(*t.max_length);
    if (t.layout) {
        w.u8(t.layout->align);
        w.u16(t.layout->left_margin);
        w.u16(t.layout->right_margin);
        w.u16(t.layout->indent);
        w.s16(t.layout->leading);
    }
    // The variable name has no presence flag, so it is written even when empty, as a lone
    // terminator.
    w.cstring(t.variable);
    if (t.initial_text)
        w.cstring(*t.initial_text);
}

} // namespace swf
