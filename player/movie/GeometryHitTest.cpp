// Hit testing and bounds of decoded geometry (declared in ShapeGeometry.h).

#include "player/movie/ShapeGeometry.h"

#include "player/movie/GeometryFlatten.h"

#include <algorithm>
#include <vector>

namespace movie {

namespace {

// Hit testing follows curves this closely, in the shape's own pixels.
constexpr double kHitTolerance = 0.01;

double distance_squared_to_segment(Point p, Point a, Point b) {
    double const dx = b.x - a.x, dy = b.y - a.y;
    double const length_squared = dx * dx + dy * dy;
    double t = 0;
    if (length_squared > 0)
        t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length_squared, 0.0, 1.0);
    double const ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

bool layer_contains(const ShapeLayer& layer, Point point, std::vector<Point>& scratch) {
    // Per fill, the winding number of a ray to the right: each edge bounds
    // fill1 on one side and fill0 on the other, so it counts once for each
    // with opposite signs. A fill encloses the point when its count is not
    // zero; edges inside a region (fill0 == fill1) cancel out.
    std::vector<int> winding(layer.fills.size() + 1, 0);
    for (auto const& edge : layer.edges) {
        scratch.clear();
        scratch.push_back(edge.from);
        flatten_edge(edge, kHitTolerance, scratch);
        // Hand-made geometry is not checked by a walker: out-of-range styles
        // count as none.
        uint32_t const fill0 = edge.fill0 < winding.size() ? edge.fill0 : 0;
        uint32_t const fill1 = edge.fill1 < winding.size() ? edge.fill1 : 0;
        if (fill0 != fill1) {
            for (std::size_t i = 1; i < scratch.size(); ++i) {
                Point const a = scratch[i - 1], b = scratch[i];
                bool const down = a.y <= point.y && point.y < b.y;
                bool const up = b.y <= point.y && point.y < a.y;
                if (!down && !up)
                    continue;
                double const x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (x <= point.x)
                    continue;
                int const direction = down ? 1 : -1;
                winding[fill1] += direction;
                winding[fill0] -= direction;
            }
        }
        if (edge.line != 0 && edge.line <= layer.lines.size()) {
            double const radius = layer.lines[edge.line - 1].width / 2;
            for (std::size_t i = 1; i < scratch.size(); ++i) {
                if (distance_squared_to_segment(point, scratch[i - 1], scratch[i]) <=
                    radius * radius)
                    return true;
            }
        }
    }
    return std::any_of(winding.begin() + 1, winding.end(), [](int w) { return w != 0; });
}

} // namespace

bool contains(const ShapeGeometry& geometry, Point point) {
    return contains(geometry, outline_bounds(geometry), point);
}

bool contains(const ShapeGeometry& geometry, const Bounds& bounds, Point point) {
    if (point.x < bounds.xmin || point.x > bounds.xmax || point.y < bounds.ymin ||
        point.y > bounds.ymax)
        return false;
    std::vector<Point> scratch;
    for (auto const& layer : geometry.layers) {
        if (layer_contains(layer, point, scratch))
            return true;
    }
    return false;
}

namespace {

// A quadratic curve bulges past its ends at most where one coordinate
// turns: there the point on the curve, not the control point, is the
// extent (a control point can lie far outside what is drawn).
template <typename Extend> void extend_by_curve(const Edge& edge, Extend&& extend) {
    auto turn = [](double a, double b, double c) {
        double const denominator = a - 2 * b + c;
        return denominator != 0 ? (a - b) / denominator : -1.0;
    };
    for (double t : {turn(edge.from.x, edge.control.x, edge.to.x),
                     turn(edge.from.y, edge.control.y, edge.to.y)}) {
        if (!(t > 0 && t < 1))
            continue;
        double const u = 1 - t;
        extend(Point{u * u * edge.from.x + 2 * u * t * edge.control.x + t * t * edge.to.x,
                     u * u * edge.from.y + 2 * u * t * edge.control.y + t * t * edge.to.y});
    }
}

} // namespace

Bounds outline_bounds(const ShapeGeometry& geometry) {
    bool any = false;
    Bounds bounds;
    auto extend = [&](Point p, double margin) {
        if (!any) {
            bounds = {p.x - margin, p.y - margin, p.x + margin, p.y + margin};
            any = true;
            return;
        }
        bounds.xmin = std::min(bounds.xmin, p.x - margin);
        bounds.ymin = std::min(bounds.ymin, p.y - margin);
        bounds.xmax = std::max(bounds.xmax, p.x + margin);
        bounds.ymax = std::max(bounds.ymax, p.y + margin);
    };
    for (auto const& layer : geometry.layers) {
        for (auto const& edge : layer.edges) {
            bool const lined = edge.line != 0 && edge.line <= layer.lines.size();
            double const margin = lined ? layer.lines[edge.line - 1].width / 2 : 0.0;
            extend(edge.from, margin);
            extend(edge.to, margin);
            if (edge.curved)
                extend_by_curve(edge, [&](Point p) { extend(p, margin); });
        }
    }
    return bounds;
}

} // namespace movie
