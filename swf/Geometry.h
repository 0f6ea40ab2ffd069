#pragma once

// The format's basic records: rectangles and matrices in twips (1/20 px),
// scale and skew factors in 16.16 fixed point, colours and colour transforms.
// These are plain values as stored; conversions to pixels live in Units.h.

#include <cstdint>

namespace swf {

// RECT: bit-packed, twips.
struct Rect {
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;
    bool operator==(const Rect&) const = default;
};

// MATRIX: (x, y) -> (scale_x x + rotate_skew1 y + translate_x,
//                    rotate_skew0 x + scale_y y + translate_y),
// i.e. a = scale_x, b = rotate_skew0, c = rotate_skew1, d = scale_y.
// The has_ flags are kept so that a record reads back as it was written.
struct Matrix {
    bool has_scale = false;
    int32_t scale_x = 65536; // 16.16
    int32_t scale_y = 65536;
    bool has_rotate = false;
    int32_t rotate_skew0 = 0; // 16.16
    int32_t rotate_skew1 = 0;
    int32_t translate_x = 0; // twips
    int32_t translate_y = 0;
    bool operator==(const Matrix&) const = default;
};

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

// CXFORM / CXFORMWITHALPHA: multipliers in 8.8 (256 = unchanged), additions
// in colour units. The plain form (no alpha) leaves the alpha terms at their
// defaults.
struct ColorTransform {
    bool has_mult = false;
    int16_t mult_r = 256;
    int16_t mult_g = 256;
    int16_t mult_b = 256;
    int16_t mult_a = 256;
    bool has_add = false;
    int16_t add_r = 0;
    int16_t add_g = 0;
    int16_t add_b = 0;
    int16_t add_a = 0;
    bool operator==(const ColorTransform&) const = default;
};

} // namespace swf
