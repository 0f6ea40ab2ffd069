#include "player/render/Stroker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace render {

namespace {

int circle_steps(double radius)
{
    if (radius <= kStrokeTolerance)
        return 8;
    double const step = 2 * std::acos(1 - kStrokeTolerance / radius);
    return std::clamp(static_cast<int>(std::ceil(2 * std::numbers::pi / step)), 8, 512);
}

void add_circle(Point centre, double radius, uint32_t fill, Rasterizer& rasterizer, std::vector<Point>& scratch)
{
    int const n = circle_steps(radius);
    scratch.clear();
    // Vertices on a slightly larger circle so that the chords' middles lie
    // on the true circle on average: the polygon neither shrinks the cap
    // nor grows it by more than half the tolerance.
    double const r = radius / std::cos(std::numbers::pi / n / 2);
    for (int i = 0; i < n; ++i) {
        double const t = 2 * std::numbers::pi * i / n;
        scratch.push_back({centre.x + r * std::cos(t), centre.y + r * std::sin(t)});
    }
    rasterizer.add_polygon(scratch, fill);
}

struct Unit {
    double x, y;
};

} // namespace

void stroke_polyline(std::span<const Point> points, double width, Closure closure, uint32_t fill,
                     Rasterizer& rasterizer)
{
    double const radius = width / 2;
    if (points.empty() || !(radius > 0) || !std::isfinite(radius))
        return;
    std::vector<Point> scratch;

    // Segments of zero length carry no direction; skip them.
    std::vector<Point> path;
    path.reserve(points.size());
    for (Point p : points) {
        if (path.empty() || p.x != path.back().x || p.y != path.back().y)
            path.push_back(p);
    }
    if (path.size() == 1) {
        add_circle(path[0], radius, fill, rasterizer, scratch); // a dot
        return;
    }

    std::vector<Unit> normals;
    normals.reserve(path.size() - 1);
    for (std::size_t i = 1; i < path.size(); ++i) {
        double const dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        double const length = std::hypot(dx, dy);
        Unit const n{-dy / length * radius, dx / length * radius};
        normals.push_back(n);
        Point const quad[4] = {{path[i - 1].x + n.x, path[i - 1].y + n.y},
                               {path[i].x + n.x, path[i].y + n.y},
                               {path[i].x - n.x, path[i].y - n.y},
                               {path[i - 1].x - n.x, path[i - 1].y - n.y}};
        rasterizer.add_polygon(quad, fill);
    }

    // A join is the circle around the corner. Where the turn is so slight
    // that the circle bulges past the two rectangles by less than the
    // tolerance, two triangles closing the gaps on either side do the same.
    auto join = [&](Point at, Unit in, Unit out) {
        double const cos_turn = std::clamp((in.x * out.x + in.y * out.y) / (radius * radius), -1.0, 1.0);
        double const half_turn = std::acos(cos_turn) / 2;
        if (radius * (1 - std::cos(half_turn)) > kStrokeTolerance) {
            add_circle(at, radius, fill, rasterizer, scratch);
            return;
        }
        Point const a[3] = {at, {at.x + in.x, at.y + in.y}, {at.x + out.x, at.y + out.y}};
        Point const b[3] = {at, {at.x - in.x, at.y - in.y}, {at.x - out.x, at.y - out.y}};
        rasterizer.add_polygon(a, fill);
        rasterizer.add_polygon(b, fill);
    };
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        join(path[i], normals[i - 1], normals[i]);

    bool const closed = closure == Closure::Closed && path.size() > 2 && path.front() == path.back();
    if (closed) {
        join(path.front(), normals.back(), normals.front());
    } else {
        add_circle(path.front(), radius, fill, rasterizer, scratch);
        add_circle(path.back(), radius, fill, rasterizer, scratch);
    }
}

} // namespace render
