#pragma once

// The player's pixel geometry: points, upright boxes and placement
// matrices in pixels as doubles, and the one conversion of the format's
// RECT and MATRIX records (twips and 16.16 factors, swf/Units.h) into them.
// The stage places and hit-tests with these, the renderer draws with them.

#include "swf/Geometry.h"

#include <optional>

namespace movie {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// A box is always given whole, so that a braced pair is a Point and never
// half a box.
struct Bounds {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;

    constexpr Bounds() = default;
    constexpr Bounds(double x0, double y0, double x1, double y1)
        : xmin(x0), ymin(y0), xmax(x1), ymax(y1) {}

    bool empty() const { return xmax <= xmin || ymax <= ymin; }
    bool contains(Point p) const {
        return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
    }
    // The box around both.
    Bounds united(const Bounds& other) const;
};

// (x, y) -> (a x + c y + tx, b x + d y + ty)
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The upright box around the transformed corners of `bounds`.
    Bounds apply(const Bounds& bounds) const;
    double determinant() const { return a * d - b * c; }
    // Nothing for a matrix that folds the plane onto a line (a scale of
    // zero) or holds no number.
    std::optional<Matrix> inverse() const;

    static Matrix scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    bool operator==(const Matrix&) const = default;
};

// outer * inner maps through inner first: a child's matrix under its parent's.
Matrix operator*(const Matrix& outer, const Matrix& inner);

// The stored RECT record in pixels.
Bounds from_swf(const swf::Rect& rect);
// The stored MATRIX record in pixels.
Matrix from_swf(const swf::Matrix& matrix);

} // namespace movie
