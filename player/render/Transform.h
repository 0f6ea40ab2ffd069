#pragma once

// Placement transforms in the player's units: matrices in pixels as
// doubles, colour transforms as factors (1.0 = unchanged) and additions in
// colour units (0..255), both composed down the display list.

#include "player/movie/ShapeGeometry.h"
#include "swf/Geometry.h"

#include <array>
#include <optional>

namespace render {

using movie::Point;

// (x, y) -> (a x + c y + tx, b x + d y + ty)
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    double determinant() const { return a * d - b * c; }
    std::optional<Matrix> inverse() const;

    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    bool operator==(const Matrix&) const = default;
};

// outer * inner maps through inner first: a child's matrix under its parent's.
Matrix operator*(const Matrix& outer, const Matrix& inner);

// The stored MATRIX record in pixels.
Matrix from_swf(const swf::Matrix& matrix);

// The upright box around `bounds` under `matrix`.
movie::Bounds transformed(const movie::Bounds& bounds, const Matrix& matrix);

struct ColorTransform {
    std::array<double, 4> mult{1, 1, 1, 1}; // r, g, b, a
    std::array<double, 4> add{0, 0, 0, 0};

    // Each channel c * mult + add, clamped to 0..255; alpha too.
    swf::Rgba apply(swf::Rgba color) const;
    // True when every colour comes out fully transparent: nothing to draw.
    bool hides_everything() const { return add[3] <= -255 || (mult[3] <= 0 && add[3] <= 0); }
    bool operator==(const ColorTransform&) const = default;
};

// outer * inner applies inner first.
ColorTransform operator*(const ColorTransform& outer, const ColorTransform& inner);

// CXFORM / CXFORMWITHALPHA: 8.8 multipliers, additions as stored.
ColorTransform from_swf(const swf::ColorTransform& transform);

} // namespace render
