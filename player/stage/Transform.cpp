/*
 * Does the arithmetic behind placing and tinting: boxes are joined and mapped, matrices and colour
 * transforms composed, and stored SWF values converted to pixels and plain factors. Both products
 * apply the right-hand operand first, so a parent's transform goes on the left of its child's.
 */
#include "player/stage/Transform.h"

#include "swf/Units.h"

#include <algorithm>
#include <cmath>

namespace stage {

// No box counts as empty here: joining with an all-zero Rect pulls the origin in.
Rect Rect::united(const Rect& o) const {
    return {std::min(xmin, o.xmin), std::min(ymin, o.ymin), std::max(xmax, o.xmax),
            std::max(ymax, o.ymax)};
}

Matrix Matrix::operator*(const Matrix& n) const {
    return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
            b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
}

// Gives nullopt when the determinant is zero, infinite or NaN. Scale 2 with tx 10 inverts to scale
// 0.5 with tx -5, so x 20 goes back to 5.
std::optional<Matrix> Matrix::inverse() const {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    Matrix m{d / det, -b / det, -c / det, a / det, 0, 0};
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

Rect Matrix::apply(const Rect& r) const {
    Point corners[4] = {apply(Point{r.xmin, r.ymin}), apply(Point{r.xmax, r.ymin}),
                        apply(Point{r.xmin, r.ymax}), apply(Point{r.xmax, r.ymax})};
    // Starts from a real corner, since a zero box would stretch the result to the origin.
    Rect out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners)
        out = out.united(Rect{p.x, p.y, p.x, p.y});
    return out;
}

ColorTransform ColorTransform::operator*(const ColorTransform& inner) const {
    ColorTransform out;
    for (int i = 0; i < 4; ++i) {
        out.mult[i] = mult[i] * inner.mult[i];
        // The outer factor scales the inner offset too; nothing is clamped.
        out.add[i] = mult[i] * inner.add[i] + add[i];
    }
    return out;
}

Matrix from_swf(const swf::Matrix& m) {
    return {swf::fixed_to_double(m.scale_x),      swf::fixed_to_double(m.rotate_skew0),
            swf::fixed_to_double(m.rotate_skew1), swf::fixed_to_double(m.scale_y),
            swf::twips_to_px(m.translate_x),      swf::twips_to_px(m.translate_y)};
}

ColorTransform from_swf(const swf::ColorTransform& c) {
    ColorTransform out;
    const int16_t mult[4] = {c.mult_r, c.mult_g, c.mult_b, c.mult_a};
    const int16_t add[4] = {c.add_r, c.add_g, c.add_b, c.add_a};
    for (int i = 0; i < 4; ++i) {
        // 256 stands for 1.0, so 128 halves a channel; an absent part becomes the identity.
        out.mult[i] = c.has_mult ? mult[i] / 256.0 : 1.0;
        out.add[i] = c.has_add ? add[i] : 0.0;
    }
    return out;
}

Rect from_swf(const swf::Rect& r) {
    return {swf::twips_to_px(r.xmin), swf::twips_to_px(r.ymin), swf::twips_to_px(r.xmax),
            swf::twips_to_px(r.ymax)};
}

} // namespace stage
