#include "player/movie/GeometryFlatten.h"

#include <algorithm>
#include <cmath>

namespace movie {

// Linear interpolation of a curve whose second derivative is at most M
// errs by at most M h^2 / 8 on a step of length h. A quadratic's second
// derivative is the constant 2 (from - 2 control + to), so n steps err by
// |from - 2 control + to| / (4 n^2).
int curve_steps(Point from, Point control, Point to, double tolerance) {
    double const ddx = from.x - 2 * control.x + to.x;
    double const ddy = from.y - 2 * control.y + to.y;
    double const dd = std::sqrt(ddx * ddx + ddy * ddy);
    if (!(dd > 0) || !(tolerance > 0))
        return 1;
    double const steps = std::ceil(std::sqrt(dd / (4 * tolerance)));
    if (!(steps < kMaxCurveSteps)) // also catches NaN from absurd input
        return kMaxCurveSteps;
    return std::max(1, static_cast<int>(steps));
}

void flatten_quadratic(Point from, Point control, Point to, double tolerance,
                       std::vector<Point>& out) {
    int const n = curve_steps(from, control, to, tolerance);
    for (int i = 1; i < n; ++i) {
        double const t = static_cast<double>(i) / n;
        double const u = 1 - t;
        out.push_back({u * u * from.x + 2 * u * t * control.x + t * t * to.x,
                       u * u * from.y + 2 * u * t * control.y + t * t * to.y});
    }
    out.push_back(to);
}

void flatten_edge(const Edge& edge, double tolerance, std::vector<Point>& out) {
    if (!edge.curved) {
        out.push_back(edge.to);
        return;
    }
    flatten_quadratic(edge.from, edge.control, edge.to, tolerance, out);
}

} // namespace movie
