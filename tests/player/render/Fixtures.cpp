#include "Fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace fixtures {

namespace {

// A quadratic arc of an ellipse from angle a0 to a1 (at most 90 degrees
// apart): the control point is where the end tangents meet.
void add_arc(PathBuilder& p, Point centre, double rx, double ry, double a0, double a1) {
    double const mid = (a0 + a1) / 2;
    double const reach = 1 / std::cos((a1 - a0) / 2);
    p.curve(centre.x + rx * reach * std::cos(mid), centre.y + ry * reach * std::sin(mid),
            centre.x + rx * std::cos(a1), centre.y + ry * std::sin(a1));
}

} // namespace

// Walking an edge on screen (y down), fill1 lies on the right-hand side and
// fill0 on the left-hand side.
movie::ShapeGeometry mosaic() {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{rgb(200, 0, 0)},
                   {rgb(0, 0, 200)},
                   {rgb(120, 0, 60)},
                   {rgb(250, 0, 250)},
                   {rgb(10, 0, 90)}};
    PathBuilder p(layer);
    double const pi = std::numbers::pi;
    // The square's outline, clockwise: region 1 above the diagonal, 2
    // between the diagonal and the curve, 3 below the curve.
    p.move(0, 0).styles(0, 1).line(100, 0).line(100, 50).styles(0, 2).line(100, 100);
    p.styles(0, 3).line(0, 100).line(0, 60).styles(0, 2).line(0, 0);
    // The diagonal (1 | 2) and the curve (2 | 3).
    p.move(0, 0).styles(1, 2).line(100, 50);
    p.move(0, 60).styles(2, 3).curve(60, 60, 100, 100);
    // A disc inside region 2, its upper half 4 and lower half 5, the halves
    // meeting region 2 at two three-way corners.
    Point const c{70, 56};
    double const r = 12;
    p.move(c.x - r, c.y).styles(2, 4);
    add_arc(p, c, r, r, pi, 1.5 * pi);
    add_arc(p, c, r, r, 1.5 * pi, 2 * pi);
    p.styles(2, 5);
    add_arc(p, c, r, r, 0, 0.5 * pi);
    add_arc(p, c, r, r, 0.5 * pi, pi);
    p.move(c.x - r, c.y).styles(4, 5).line(c.x + r, c.y);
    geometry.bounds = {0, 0, 100, 100};
    return geometry;
}

movie::ShapeGeometry ellipse() {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{rgb(51, 102, 255)}};
    PathBuilder p(layer);
    Point const c{50, 40};
    p.move(c.x + 45, c.y).styles(0, 1);
    for (int i = 0; i < 8; ++i)
        add_arc(p, c, 45, 30, i * std::numbers::pi / 4, (i + 1) * std::numbers::pi / 4);
    geometry.bounds = {5, 10, 95, 70};
    return geometry;
}

movie::ShapeGeometry curved_arrow() {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{rgb(255, 204, 102)}};
    PathBuilder p(layer);
    p.move(-65, 20.45)
        .styles(1, 0)
        .curve(87.9, 1.4, -52, -21.6)
        .line(39.85, -8.9)
        .curve(35.55, -21.4, 20.45, -34.35);
    p.line(65, 1.45).line(20.45, 34.4).curve(36.05, 22.3, 40.1, 9.75).line(-65, 20.45);
    geometry.bounds = {-65, -34.35, 65, 34.4};
    return geometry;
}

movie::ShapeGeometry zigzag_line(double width) {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.lines = {{width, rgb(0, 0, 0)}};
    PathBuilder p(layer);
    p.move(10, 10).styles(0, 0, 1).line(40, 60).line(70, 15).curve(100, 90, 130, 40).line(150, 70);
    geometry.bounds = {10, 10, 150, 70};
    return geometry;
}

int max_difference(const raster::Bitmap& a, const raster::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            raster::Pixel const p = a.at(x, y), q = b.at(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                              std::abs(p.a - q.a)});
        }
    }
    return worst;
}

std::string golden_path(const std::string& name) {
    char const* source = std::getenv("DAVIZO_SOURCE_DIR");
    std::string const root = source ? source : DAVIZO_RENDER_TESTS_DIR "/../../..";
    return root + "/tests/player/render/golden/" + name + ".png";
}

} // namespace fixtures
