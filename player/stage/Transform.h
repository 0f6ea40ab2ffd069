#pragma once

// Placement transforms in player units: matrices in pixels (the stored
// twips and 16.16 factors converted once, here) and colour transforms as
// multipliers (1 = unchanged) and additions in colour units.

#include "swf/Geometry.h"

#include <optional>

namespace stage {

struct Point {
    double x = 0;
    double y = 0;
};

struct Rect {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    Rect united(const Rect& other) const;
    bool contains(Point p) const {
        return p.x >= xmin && p.x <= xmax && p.y >= ymin && p.y <= ymax;
    }
};

// (x, y) -> (a x + c y + tx, b x + d y + ty)
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (*this) * inner: inner applied first.
    Matrix operator*(const Matrix& inner) const;
    std::optional<Matrix> inverse() const;
    Rect apply(const Rect& r) const; // the box around the transformed corners
};

// Per channel R, G, B, A: value * mult + add, clamped by whoever draws.
struct ColorTransform {
    double mult[4] = {1, 1, 1, 1};
    double add[4] = {0, 0, 0, 0};
    // (*this) after inner: inner applied first.
    ColorTransform operator*(const ColorTransform& inner) const;
};

Matrix from_swf(const swf::Matrix& m);
ColorTransform from_swf(const swf::ColorTransform& c);
Rect from_swf(const swf::Rect& r);

} // namespace stage
