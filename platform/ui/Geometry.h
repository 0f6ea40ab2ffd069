#pragma once

// Points, sizes and rectangles of the window layer. Points are doubles so a
// pointer position keeps any fraction the window system reports; window
// bounds are whole logical pixels, as the window description stores them.

#include <algorithm>

namespace ui {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool is_empty() const { return width <= 0 || height <= 0; }
    Size size() const { return {width, height}; }
    // Half-open: the right and bottom edges belong to the neighbour.
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// The common part of two rectangles; empty (0 x 0 at a's origin) when they do not meet.
inline Rect intersect(Rect a, Rect b) {
    int left = std::max(a.x, b.x);
    int top = std::max(a.y, b.y);
    int right = std::min(a.right(), b.right());
    int bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top)
        return Rect{a.x, a.y, 0, 0};
    return Rect{left, top, right - left, bottom - top};
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect unite(Rect a, Rect b) {
    if (a.is_empty())
        return b;
    if (b.is_empty())
        return a;
    int left = std::min(a.x, b.x);
    int top = std::min(a.y, b.y);
    return Rect{left, top, std::max(a.right(), b.right()) - left,
                std::max(a.bottom(), b.bottom()) - top};
}

} // namespace ui
