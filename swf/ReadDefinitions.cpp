// Reading the definition tags: shapes, morph shapes, fonts and texts.

#include "swf/Read.h"
#include "swf/Records.h"
#include "swf/ShapeCodec.h"
#include "swf/TagCodec.h"

#include <string>

namespace swf {

namespace {

// Glyph i spans offsets[i] .. offsets[i+1] (the last one up to `end`) of
// `table`, offsets counted from the start of the table.
base::Result<std::vector<Glyph>> read_glyph_table(std::span<const uint8_t> table, std::size_t base,
                                                  const std::vector<uint32_t>& offsets,
                                                  std::size_t end) {
    // Offsets count bytes within `table`; `base` is where the table starts in the input and places
    // the errors.
    std::vector<Glyph> glyphs;
    glyphs.reserve(offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        std::size_t from = offsets[i];
        std::size_t to = i + 1 < offsets.size() ? offsets[i + 1] : end;
        // Both tests must come before subspan: the first keeps `to - from` from wrapping around,
        // the second keeps the slice inside the table. With offsets 6, 20, 14, glyph 1 would run
        // from 20 to 14 and is refused.
        if (from > to || to > table.size())
            return base::Error::at(base, "glyph offset " + std::to_string(i) + " (" +
                                             std::to_string(from) +
                                             ") is out of order or past the table");
        BitReader g(table.subspan(from, to - from), base + from);
        glyphs.push_back(TRY(read_glyph(g)));
        // read_glyph ends byte-aligned, so padding bits do not count here, but a whole byte left
        // over between two glyphs is an error.
        TRY(g.expect_end("glyph " + std::to_string(i)));
    }
    return glyphs;
}

} // namespace

// Version 1 selects Shape1, where a style count of 0xFF means 255 and new style sets inside the
// path are refused; any other version is read as Shape2.
base::Result<DefineShape> read_define_shape(BitReader& r, uint8_t version) {
    DefineShape t;
    t.version = version;
    t.id = TRY(r.u16());
    t.bounds = TRY(read_rect(r));
    t.shape = TRY(read_shape_with_style(r, version == 1 ? ShapeKind::Shape1 : ShapeKind::Shape2));
    return t;
}

// Cuts the record in two at the stored offset: `front` gets the styles and start edges, while `r`
// moves on to the end edges. Both edge lists are checked against the same style counts.
base::Result<DefineMorphShape> read_define_morph_shape(BitReader& r) {
    DefineMorphShape t;
    t.id = TRY(r.u16());
    t.start_bounds = TRY(read_rect(r));
    t.end_bounds = TRY(read_rect(r));
    uint32_t offset = TRY(r.u32());
    // The offset counts from the byte after its own field, where r now stands, so it is compared
    // with what remains.
    if (offset > r.remaining())
        return base::Error::at(r.offset() - 4, "morph end edges offset " + std::to_string(offset) +
                                                   " is past the end of the record");
    // The offset covers the styles and the start edges exactly.
    BitReader front = TRY(r.sub(offset, "morph start edges"));
    t.fills = TRY(read_morph_fills(front));
    t.lines = TRY(read_morph_lines(front));
    StyleCounts counts{t.fills.size(), t.lines.size()};
    unsigned fill_bits = TRY(front.ub(4));
    unsigned line_bits = TRY(front.ub(4));
    t.start_edges = TRY(read_shape_records(front, ShapeKind::Morph, fill_bits, line_bits, counts));
    TRY(front.expect_end("the morph start edges"));
    // The end edges store their own index widths, which may differ from those of the start edges.
    fill_bits = TRY(r.ub(4));
    line_bits = TRY(r.ub(4));
    t.end_edges = TRY(read_shape_records(r, ShapeKind::Morph, fill_bits, line_bits, counts));
    return t;
}

base::Result<DefineFont> read_define_font(BitReader& r) {
    DefineFont t;
    t.id = TRY(r.u16());
    if (r.at_end())
        return t; // a font without glyphs
    // Glyph offsets count from the start of the offset table, so the table is captured before the
    // first offset is read. offset() places errors, position() indexes into data().
    std::size_t base = r.offset();
    std::span<const uint8_t> table = r.data().subspan(r.position());
    uint16_t first = TRY(r.u16());
    // The first glyph starts right after the offset table, so its offset is also the size of that
    // table: 6 means three 2-byte offsets, hence three glyphs. Zero or an odd value cannot be such
    // a size.
    if (first == 0 || first % 2 != 0 || first > table.size())
        return base::Error::at(base,
                               "font offset table size " + std::to_string(first) + " is not valid");
    std::vector<uint32_t> offsets{first};
    for (std::size_t i = 1; i < first / 2u; ++i)
        offsets.push_back(TRY(r.u16()));
    t.glyphs = TRY(read_glyph_table(table, base, offsets, table.size()));
    // The glyphs were read through readers of their own, so r still stands just after the offset
    // table and must be moved to the end of the tag.
    TRY(r.bytes(r.remaining()));
    return t;
}

base::Result<DefineFontInfo2> read_define_font_info2(BitReader& r) {
    DefineFontInfo2 t;
    t.font_id = TRY(r.u16());
    t.name = TRY(r.string_u8_length());
    t.flags = TRY(r.u8());
    t.language = TRY(r.u8());
    // The codes have no count before them: they fill the rest of the tag, 2 bytes each whatever
    // kWideCodes says.
    if (r.remaining() % 2 != 0)
        return r.error("font code table has an odd number of bytes");
    while (!r.at_end())
        t.codes.push_back(TRY(r.u16()));
    return t;
}

base::Result<DefineFont2> read_define_font2(BitReader& r) {
    DefineFont2 t;
    t.id = TRY(r.u16());
    t.flags = TRY(r.u8());
    if (t.flags & DefineFont2::kHasLayout)
        return base::Error::at(r.offset() - 1, "font layout metrics are not supported");
    t.language = TRY(r.u8());
    t.name = TRY(r.string_u8_length());
    uint16_t count = TRY(r.u16());
    if (count == 0 && r.at_end())
        return t; // the short form of a font without glyphs
    bool wide_offsets = t.flags & DefineFont2::kWideOffsets;
    std::size_t width = wide_offsets ? 4 : 2;
    std::size_t base = r.offset();
    std::span<const uint8_t> table = r.data().subspan(r.position());
    // There is one entry more than there are glyphs, for the code table's offset: 3 glyphs take 8
    // bytes narrow or 16 wide.
    std::size_t table_size = (std::size_t{count} + 1) * width;
    if (table_size > table.size())
        return r.error("glyph count " + std::to_string(count) + " exceeds the record");
    std::vector<uint32_t> offsets;
    offsets.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        offsets.push_back(wide_offsets ? TRY(r.u32()) : TRY(r.u16()));
    uint32_t code_table = wide_offsets ? TRY(r.u32()) : TRY(r.u16());
    // Without glyphs the code table itself follows the offsets, so its offset is tested instead.
    uint32_t first = count > 0 ? offsets[0] : code_table;
    if (first != table_size)
        return base::Error::at(base, "first glyph offset " + std::to_string(first) +
                                         " does not follow the offset table");
    if (code_table > table.size())
        return base::Error::at(base, "code table offset " + std::to_string(code_table) +
                                         " is past the end of the record");
    t.glyphs = TRY(read_glyph_table(table, base, offsets, code_table));
    BitReader codes(table.subspan(code_table), base + code_table);
    bool wide_codes = t.flags & DefineFont2::kWideCodes;
    // The codes must fill the rest exactly, one for each glyph, which keeps `codes` and `glyphs`
    // parallel: 3 glyphs need 6 bytes wide or 3 narrow.
    if (codes.remaining() != count * (wide_codes ? 2u : 1u))
        return codes.error("code table holds " + std::to_string(codes.remaining()) + " bytes for " +
                           std::to_string(count) + " glyphs");
    for (std::size_t i = 0; i < count; ++i)
        t.codes.push_back(wide_codes ? TRY(codes.u16()) : TRY(codes.u8()));
    TRY(r.bytes(r.remaining()));
    return t;
}

base::Result<DefineText> read_define_text(BitReader& r) {
    DefineText t;
    t.id = TRY(r.u16());
    t.bounds = TRY(read_rect(r));
    t.matrix = TRY(read_matrix(r));
    unsigned glyph_bits = TRY(r.u8());
    unsigned advance_bits = TRY(r.u8());
    if (glyph_bits > 32 || advance_bits > 32)
        return base::Error::at(r.offset() - 2, "text glyph or advance width is over 32 bits");
    while (true) {
        std::size_t at = r.offset();
        uint8_t flags = TRY(r.u8());
        if (flags == 0)
            break;
        // The high four bits must be exactly 1000: 0x8F passes with all optional fields present,
        // 0x90 does not.
        if ((flags & 0xF0) != 0x80)
            return base::Error::at(at, "text record has a bad type or reserved bits set");
        TextRecord rec;
        if (flags & 0x08)
            rec.font_id = TRY(r.u16());
        if (flags & 0x04)
            rec.color = TRY(read_rgb(r));
        if (flags & 0x01)
            rec.x_offset = TRY(r.s16());
        if (flags & 0x02)
            rec.y_offset = TRY(r.s16());
        // The height shares the font's flag bit but is stored after the colour and offsets, so it
        // cannot be read together with the font id.
        if (flags & 0x08)
            rec.height = TRY(r.u16());
        uint8_t count = TRY(r.u8());
        for (unsigned i = 0; i < count; ++i) {
            GlyphEntry g;
            g.index = TRY(r.ub(glyph_bits));
            g.advance = TRY(r.sb(advance_bits));
            rec.glyphs.push_back(g);
        }
        // Glyph entries are bit-packed, while the next record's flag byte starts on a byte
        // boundary.
        r.align();
        t.records.push_back(std::move(rec));
    }
    return t;
}

namespace {
constexpr uint16_t kEditHasBits = DefineEditText::kHasText | DefineEditText::kHasTextColor |
                                  DefineEditText::kHasMaxLength | DefineEditText::kHasFont |
                                  DefineEditText::kHasLayout;
}

base::Result<DefineEditText> read_define_edit_text(BitReader& r) {
    using E = DefineEditText;
    E t;
    t.id = TRY(r.u16());
    t.bounds = TRY(read_rect(r));
    // This field is stored high byte first, so it is put together by hand: 0xA5, 0x20 give 0xA520.
    // Clearing the has- bits (0x8720 together) then leaves 0x2000, kMultiline, in t.flags.
    uint16_t high = TRY(r.u8());
    uint16_t flags = static_cast<uint16_t>((high << 8) | TRY(r.u8()));
    // The has- bits live on in the optionals only.
    t.flags = flags & static_cast<uint16_t>(~kEditHasBits);
    // Presence is tested on the local `flags`; in t.flags these bits are already cleared, and the
    // optional fields would be skipped.
    if (flags & E::kHasFont) {
        t.font_id = TRY(r.u16());
        t.font_height = TRY(r.u16());
    }
    if (flags & E::kHasTextColor)
        t.color = TRY(read_rgba(r));
    if (flags & E::kHasMaxLength)
        t.max_length = TRY(r.u16());
    if (flags & E::kHasLayout) {
        E::Layout l;
        l.align = TRY(r.u8());
        l.left_margin = TRY(r.u16());
        l.right_margin = TRY(r.u16());
        l.indent = TRY(r.u16());
        l.leading = TRY(r.s16());
        t.layout = l;
    }
    // The variable name has no presence flag, so its string is read even when it is empty.
    t.variable = TRY(r.cstring());
    if (flags & E::kHasText)
        t.initial_text = TRY(r.cstring());
    return t;
}

} // namespace swf
