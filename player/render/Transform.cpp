/*
 * Does the arithmetic of placement: composing, inverting and applying matrices and colour
 * transforms, and converting both from their stored form. The two products share one order, the
 * right operand acting first, so a chain from parent to child is multiplied left to right.
 */
#include "player/render/Transform.h"

#include "swf/Units.h"

#include <algorithm>
#include <cmath>

namespace render {

std::optional<Matrix> Matrix::inverse() const {
    double const det = determinant();
    // The comparison is negated so that a NaN determinant is refused as well as one near zero.
    if (!(std::abs(det) > 1e-12) || !std::isfinite(det))
        return std::nullopt;
    Matrix inv;
    inv.a = d / det;
    inv.b = -b / det;
    inv.c = -c / det;
    inv.d = a / det;
    // The translation uses the inverted a to d, so those must be set first. Scale 2 with tx 10
    // gives inv.a 0.5 and inv.tx -5.
    inv.tx = -(inv.a * tx + inv.c * ty);
    inv.ty = -(inv.b * tx + inv.d * ty);
    return inv;
}

Matrix operator*(const Matrix& o, const Matrix& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

movie::Bounds transformed(const movie::Bounds& bounds, const Matrix& matrix) {
    // All four corners are needed, since rotation or skew can make any of them the extreme one.
    Point const corners[4] = {
        matrix.apply({bounds.xmin, bounds.ymin}), matrix.apply({bounds.xmax, bounds.ymin}),
        matrix.apply({bounds.xmin, bounds.ymax}), matrix.apply({bounds.xmax, bounds.ymax})};
    movie::Bounds out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (Point const& p : corners) {
        out.xmin = std::min(out.xmin, p.x);
        out.ymin = std::min(out.ymin, p.y);
        out.xmax = std::max(out.xmax, p.x);
        out.ymax = std::max(out.ymax, p.y);
    }
    return out;
}

Matrix from_swf(const swf::Matrix& m) {
    return {swf::fixed_to_double(m.scale_x),      swf::fixed_to_double(m.rotate_skew0),
            swf::fixed_to_double(m.rotate_skew1), swf::fixed_to_double(m.scale_y),
            swf::twips_to_px(m.translate_x),      swf::twips_to_px(m.translate_y)};
}

swf::Rgba ColorTransform::apply(swf::Rgba color) const {
    auto channel = [this](uint8_t value, int i) {
        double const v = value * mult[i] + add[i];
        // NaN, as from an infinite factor times 0, becomes 0, because clamp would let it through
        // to lround.
        return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 255.0)));
    };
    return {channel(color.r, 0), channel(color.g, 1), channel(color.b, 2), channel(color.a, 3)};
}

ColorTransform operator*(const ColorTransform& outer, const ColorTransform& inner) {
    ColorTransform result;
    for (int i = 0; i < 4; ++i) {
        result.mult[i] = outer.mult[i] * inner.mult[i];
        // The inner addition is scaled by the outer factor: inner add 100 under factor 0.5 and add
        // 10 gives 60.
        result.add[i] = outer.mult[i] * inner.add[i] + outer.add[i];
    }
    return result;
}

ColorTransform from_swf(const swf::ColorTransform& t) {
    ColorTransform result;
    // A part the record lacks keeps its neutral default, factor 1 or addition 0. A stored 256 is
    // factor 1.0.
    if (t.has_mult)
        result.mult = {t.mult_r / 256.0, t.mult_g / 256.0, t.mult_b / 256.0, t.mult_a / 256.0};
    if (t.has_add)
        result.add = {static_cast<double>(t.add_r), static_cast<double>(t.add_g),
                      static_cast<double>(t.add_b), static_cast<double>(t.add_a)};
    return result;
}

} // namespace render
