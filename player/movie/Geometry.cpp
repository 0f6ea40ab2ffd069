/*
 * Converts stored records to pixels, chains placements by matrix product, and maps boxes forward
 * and points back through them.
 */
#include "player/movie/Geometry.h"

#include "swf/Units.h"

#include <algorithm>
#include <cmath>

namespace movie {

// Empty boxes are not skipped: Matrix::apply relies on this to add each corner as a zero-size box.
Bounds Bounds::united(const Bounds& o) const {
    return {std::min(xmin, o.xmin), std::min(ymin, o.ymin), std::max(xmax, o.xmax),
            std::max(ymax, o.ymax)};
}

Bounds Matrix::apply(const Bounds& r) const {
    Point const corners[4] = {apply(Point{r.xmin, r.ymin}), apply(Point{r.xmax, r.ymin}),
                              apply(Point{r.xmin, r.ymax}), apply(Point{r.xmax, r.ymax})};
    // Starts from a real corner, since a default box would pull the origin into the result.
    Bounds out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (Point const& p : corners)
        out = out.united(Bounds{p.x, p.y, p.x, p.y});
    return out;
}

std::optional<Matrix> Matrix::inverse() const {
    double const det = determinant();
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    Matrix inv{d / det, -b / det, -c / det, a / det, 0, 0};
    // Needs the inverted factors above: scale 2 with tx 10 gives a = 0.5 and tx = -5, so 16 maps
    // back to 3.
    inv.tx = -(inv.a * tx + inv.c * ty);
    inv.ty = -(inv.b * tx + inv.d * ty);
    return inv;
}

Matrix operator*(const Matrix& o, const Matrix& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

Bounds from_swf(const swf::Rect& r) {
    return {swf::twips_to_px(r.xmin), swf::twips_to_px(r.ymin), swf::twips_to_px(r.xmax),
            swf::twips_to_px(r.ymax)};
}

// rotate_skew0 lands in b, the share of x added to y, and rotate_skew1 in c; swapping them would
// reverse rotations.
Matrix from_swf(const swf::Matrix& m) {
    return {swf::fixed_to_double(m.scale_x),      swf::fixed_to_double(m.rotate_skew0),
            swf::fixed_to_double(m.rotate_skew1), swf::fixed_to_double(m.scale_y),
            swf::twips_to_px(m.translate_x),      swf::twips_to_px(m.translate_y)};
}

} // namespace movie
