/*
 * Reads and writes the small records that tags are built from: rectangles, matrices, colour
 * transforms and colours. The first three are bit-packed: each aligns to a byte, stores a width,
 * then the values in that many bits, and aligns again. The writers take the width from the widest
 * value in a group, and each repeats the field order of its reader, so the two must be changed
 * together. Colours are plain bytes without a width.
 */
#include "swf/Records.h"

#include <algorithm>
#include <initializer_list>

namespace swf {

namespace {

// Values that share a width field must all fit the largest of them: -3 needs 3 bits and 100 needs
// 8 with the sign, so both are written in 8.
unsigned widest(std::initializer_list<int32_t> values) {
    unsigned bits = 0;
    for (int32_t v : values)
        bits = std::max(bits, signed_bits(v));
    return bits;
}

} // namespace

base::Result<Rect> read_rect(BitReader& r) {
    r.align();
    unsigned bits = TRY(r.ub(5));
    Rect rect;
    // The order is both x values, then both y values, not corner by corner.
    rect.xmin = TRY(r.sb(bits));
    rect.xmax = TRY(r.sb(bits));
    rect.ymin = TRY(r.sb(bits));
    rect.ymax = TRY(r.sb(bits));
    r.align();
    return rect;
}

void write_rect(BitWriter& w, const Rect& rect) {
    w.align();
    unsigned bits = widest({rect.xmin, rect.xmax, rect.ymin, rect.ymax});
    w.ub(5, bits);
    w.sb(bits, rect.xmin);
    w.sb(bits, rect.xmax);
    w.sb(bits, rect.ymin);
    w.sb(bits, rect.ymax);
    w.align();
}

base::Result<Matrix> read_matrix(BitReader& r) {
    r.align();
    Matrix m;
    // The flag is kept as well as the values, so write_matrix can store the same groups again,
    // even a scale that changes nothing.
    m.has_scale = TRY(r.flag());
    if (m.has_scale) {
        unsigned bits = TRY(r.ub(5));
        m.scale_x = TRY(r.fb(bits));
        m.scale_y = TRY(r.fb(bits));
    }
    m.has_rotate = TRY(r.flag());
    if (m.has_rotate) {
        unsigned bits = TRY(r.ub(5));
        m.rotate_skew0 = TRY(r.fb(bits));
        m.rotate_skew1 = TRY(r.fb(bits));
    }
    // The translation has no flag: its width is stored each time. Scale, rotation and translation
    // each have a width of their own.
    unsigned bits = TRY(r.ub(5));
    m.translate_x = TRY(r.sb(bits));
    m.translate_y = TRY(r.sb(bits));
    r.align();
    return m;
}

void write_matrix(BitWriter& w, const Matrix& m) {
    w.align();
    w.flag(m.has_scale);
    if (m.has_scale) {
        unsigned bits = widest({m.scale_x, m.scale_y});
        w.ub(5, bits);
        w.fb(bits, m.scale_x);
        w.fb(bits, m.scale_y);
    }
    w.flag(m.has_rotate);
    if (m.has_rotate) {
        unsigned bits = widest({m.rotate_skew0, m.rotate_skew1});
        w.ub(5, bits);
        w.fb(bits, m.rotate_skew0);
        w.fb(bits, m.rotate_skew1);
    }
    unsigned bits = widest({m.translate_x, m.translate_y});
    w.ub(5, bits);
    w.sb(bits, m.translate_x);
    w.sb(bits, m.translate_y);
    w.align();
}

// CXFORMWITHALPHA: HasAddTerms, HasMultTerms, Nbits (UB4), then the
// multipliers R G B A and the additions R G B A, each SB[Nbits].
base::Result<ColorTransform> read_cxform_alpha(BitReader& r) {
    r.align();
    ColorTransform cx;
    cx.has_add = TRY(r.flag());
    cx.has_mult = TRY(r.flag());
    unsigned bits = TRY(r.ub(4));
    // The 4-bit width allows at most 15 bits, so the cast to int16_t loses nothing.
    auto term = [&]() -> base::Result<int16_t> { return static_cast<int16_t>(TRY(r.sb(bits))); };
    // The flags are stored add first, but the terms multiply first; swapping either order would
    // mix up the two groups.
    if (cx.has_mult) {
        cx.mult_r = TRY(term());
        cx.mult_g = TRY(term());
        cx.mult_b = TRY(term());
        cx.mult_a = TRY(term());
    }
    if (cx.has_add) {
        cx.add_r = TRY(term());
        cx.add_g = TRY(term());
        cx.add_b = TRY(term());
        cx.add_a = TRY(term());
    }
    r.align();
    return cx;
}

void write_cxform_alpha(BitWriter& w, const ColorTransform& cx) {
    w.align();
    // One width serves both groups, and only groups that are present count. A multiplier of 256
    // needs 10 bits and an addition of -20 needs 6, so all terms take 10.
    unsigned bits = 0;
    if (cx.has_mult)
        bits = std::max(bits, widest({cx.mult_r, cx.mult_g, cx.mult_b, cx.mult_a}));
    if (cx.has_add)
        bits = std::max(bits, widest({cx.add_r, cx.add_g, cx.add_b, cx.add_a}));
    w.flag(cx.has_add);
    w.flag(cx.has_mult);
    w.ub(4, bits);
    if (cx.has_mult) {
        for (int16_t t : {cx.mult_r, cx.mult_g, cx.mult_b, cx.mult_a})
            w.sb(bits, t);
    }
    if (cx.has_add) {
        for (int16_t t : {cx.add_r, cx.add_g, cx.add_b, cx.add_a})
            w.sb(bits, t);
    }
    w.align();
}

// Alpha is not stored here, so it keeps the default of Rgba; read_rgba adds it as a fourth byte.
base::Result<Rgba> read_rgb(BitReader& r) {
    Rgba c;
    c.r = TRY(r.u8());
    c.g = TRY(r.u8());
    c.b = TRY(r.u8());
    return c;
}

base::Result<Rgba> read_rgba(BitReader& r) {
    Rgba c = TRY(read_rgb(r));
    c.a = TRY(r.u8());
    return c;
}

// Drops c.a, so an alpha other than the default does not come back through read_rgb.
void write_rgb(BitWriter& w, const Rgba& c) {
    w.u8(c.r);
    w.u8(c.g);
    w.u8(c.b);
}

void write_rgba(BitWriter& w, const Rgba& c) {
    write_rgb(w, c);
    w.u8(c.a);
}

} // namespace swf
