#include "player/raster/Stroker.h"

#include "base/PortableMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace raster {

namespace {

struct Vector {
    double x, y;
};

double angle_step(double radius) {
    if (radius <= kStrokeTolerance)
        return std::numbers::pi / 4;
    return 2 * base::acos(1 - kStrokeTolerance / radius);
}

// Points on the arc about `centre` from the end of `from` turning by
// `turn` radians (screen coordinates), both ends excluded: every caller
// goes on from the arc's end, the start of the next offset side, which it
// knows exactly. Working it out again here would give a second point a
// rounding error away, an edge that covers nothing but that every row it
// touches has to sort and judge. The points lie a little outside the
// circle so that the chords straddle it.
void add_arc(std::vector<movie::Point>& out, movie::Point centre, Vector from, double turn,
             double radius) {
    double const step = angle_step(radius);
    int const steps = std::clamp(static_cast<int>(std::ceil(std::abs(turn) / step)), 1, 1024);
    double const reach = radius / base::cos(std::abs(turn) / steps / 4);
    double const start = base::atan2(from.y, from.x);
    for (int i = 1; i < steps; ++i) {
        double const a = start + turn * i / steps;
        out.push_back({centre.x + reach * base::cos(a), centre.y + reach * base::sin(a)});
    }
}

// Where the outer sides of a slight turn meet, when that point lies within
// kMiterReach of the round join and neither side has to run past half its
// segment to get there: one outline point in place of the join's two ends,
// whose chord is a small part of a pixel long yet an edge every row it
// touches takes in (the outer side of a curve has one at each of its
// points). The normals `in` and `next` are `radius` long.
constexpr double kMiterReach = 1.0 / 256;

std::optional<movie::Point> slight_turn_corner(movie::Point corner, Vector in, Vector next,
                                               double radius, double shorter_segment) {
    double const squared = radius * radius;
    double const cosine = (in.x * next.x + in.y * next.y) / squared;
    if (!(cosine > 0))
        return std::nullopt;
    double const sine = std::abs(in.x * next.y - in.y * next.x) / squared;
    double const reach = radius / std::sqrt((1 + cosine) / 2) - radius;
    double const along = radius * sine / (1 + cosine);
    if (!(reach <= kMiterReach) || !(2 * along <= shorter_segment))
        return std::nullopt;
    double const k = 1 / (1 + cosine);
    return movie::Point{corner.x + (in.x + next.x) * k, corner.y + (in.y + next.y) * k};
}

double turn_between(Vector a, Vector b) {
    return base::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

movie::Point offset(movie::Point p, Vector n) {
    return {p.x + n.x, p.y + n.y};
}

// Where the lines a0-a1 and b0-b1 cross, as the parts of the way along
// each; false when they are (nearly) parallel.
bool crossing(movie::Point a0, movie::Point a1, movie::Point b0, movie::Point b1, double& t,
              double& u) {
    double const ax = a1.x - a0.x, ay = a1.y - a0.y, bx = b1.x - b0.x, by = b1.y - b0.y;
    double const denominator = ax * by - ay * bx;
    if (!(std::abs(denominator) >
          1e-9 * (std::abs(ax) + std::abs(ay)) * (std::abs(bx) + std::abs(by))))
        return false;
    double const cx = b0.x - a0.x, cy = b0.y - a0.y;
    t = (cx * by - cy * bx) / denominator;
    u = (cx * ay - cy * ax) / denominator;
    return true;
}

// One side of the polyline, from its first point to its last, offset by
// each segment's normal; with `wrap` also the join back at the start. On
// the inner side of a corner the two offset segments cross; where they do
// within both, the side takes the crossing instead of the loop through
// the corner point. Both bound the same area with the rest of the stroke,
// but the crossing leaves no overlap for the rasterizer to walk.
void add_side(std::vector<movie::Point>& out, const std::vector<movie::Point>& path,
              const std::vector<Vector>& normals, double radius, bool wrap) {
    std::size_t const segments = normals.size();
    out.push_back(offset(path[0], normals[0]));
    double start = 0; // how far along this segment its offset starts
    for (std::size_t i = 0; i < segments; ++i) {
        movie::Point const from = offset(path[i], normals[i]), to = offset(path[i + 1], normals[i]);
        bool const last = i + 1 == segments;
        if (last && !wrap) {
            out.push_back(to);
            break;
        }
        Vector const in = normals[i], next = normals[(i + 1) % segments];
        // With n = (-dy, dx), the next segment runs along (n.y, -n.x). This
        // side is the outer one when the path turns away from it.
        bool const outer = in.x * next.y - in.y * next.x < 0;
        if (!outer && !last) {
            double t = 0, u = 0;
            if (crossing(from, to, offset(path[i + 1], next), offset(path[i + 2], next), t, u) &&
                t >= start && t <= 1 && u >= 0 && u <= 1) {
                out.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
                start = u;
                continue;
            }
        }
        if (outer && !last) {
            double const shorter =
                std::min(base::hypot(path[i + 1].x - path[i].x, path[i + 1].y - path[i].y),
                         base::hypot(path[i + 2].x - path[i + 1].x, path[i + 2].y - path[i + 1].y));
            if (auto const corner = slight_turn_corner(path[i + 1], in, next, radius, shorter)) {
                out.push_back(*corner);
                start = 0;
                continue;
            }
        }
        out.push_back(to);
        if (outer)
            add_arc(out, path[i + 1], in, turn_between(in, next), radius);
        else
            out.push_back(path[i + 1]);
        if (!last)
            out.push_back(offset(path[i + 1], next));
        start = 0;
    }
}

std::vector<Vector> reversed_normals(const std::vector<Vector>& normals) {
    // The reversed segments' normals point to the other side.
    std::vector<Vector> out;
    out.reserve(normals.size());
    for (auto it = normals.rbegin(); it != normals.rend(); ++it)
        out.push_back({-it->x, -it->y});
    return out;
}

} // namespace

void stroke_outline(std::span<const movie::Point> points, double width, Closure closure,
                    std::vector<OutlineLoop>& out) {
    double const radius = width / 2;
    if (points.empty() || !(radius > 0) || !std::isfinite(radius))
        return;

    std::vector<movie::Point> path;
    path.reserve(points.size());
    for (movie::Point p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return;
        if (path.empty() || p.x != path.back().x || p.y != path.back().y)
            path.push_back(p);
    }
    if (path.size() == 1) {
        // A dot: a full circle.
        OutlineLoop& dot = out.emplace_back();
        dot.winding = LoopWinding::LikeStrokes;
        dot.points.push_back({path[0].x + radius, path[0].y});
        add_arc(dot.points, path[0], {radius, 0}, -2 * std::numbers::pi, radius);
        return;
    }

    std::vector<Vector> normals;
    normals.reserve(path.size() - 1);
    for (std::size_t i = 1; i < path.size(); ++i) {
        double const dx = path[i].x - path[i - 1].x, dy = path[i].y - path[i - 1].y;
        double const length = base::hypot(dx, dy);
        normals.push_back({-dy / length * radius, dx / length * radius});
    }

    bool const closed =
        closure == Closure::Closed && path.size() > 3 && path.front() == path.back();
    std::vector<movie::Point> const back_path(path.rbegin(), path.rend());
    std::vector<Vector> const back_normals = reversed_normals(normals);
    if (closed) {
        // Two loops: one side forward, the other backward.
        add_side(out.emplace_back().points, path, normals, radius, true);
        add_side(out.emplace_back().points, back_path, back_normals, radius, true);
        return;
    }
    std::vector<movie::Point>& outline = out.emplace_back().points;
    add_side(outline, path, normals, radius, false);
    // The end cap turns from this side round the end to the other side.
    add_arc(outline, path.back(), normals.back(), -std::numbers::pi, radius);
    add_side(outline, back_path, back_normals, radius, false);
    add_arc(outline, path.front(), back_normals.back(), -std::numbers::pi, radius);
}

void add_outline(std::span<const OutlineLoop> loops, movie::Point offset, uint32_t fill,
                 Rasterizer& rasterizer) {
    for (OutlineLoop const& loop : loops) {
        if (loop.winding == LoopWinding::LikeStrokes)
            rasterizer.add_polygon(loop.points, fill, offset);
        else
            rasterizer.add_path(loop.points, fill, offset);
    }
}

void stroke_polyline(std::span<const movie::Point> points, double width, Closure closure,
                     uint32_t fill, Rasterizer& rasterizer) {
    std::vector<OutlineLoop> loops;
    stroke_outline(points, width, closure, loops);
    add_outline(loops, {0, 0}, fill, rasterizer);
}

} // namespace raster
