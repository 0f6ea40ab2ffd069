#include "player/render/DrawShape.h"

#include "player/movie/GeometryFlatten.h"
#include "player/render/Stroker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

bool outside_target(const movie::Bounds& bounds, const Matrix& matrix, const Bitmap& target, double margin)
{
    Point const corners[4] = {matrix.apply({bounds.xmin, bounds.ymin}), matrix.apply({bounds.xmax, bounds.ymin}),
                              matrix.apply({bounds.xmin, bounds.ymax}), matrix.apply({bounds.xmax, bounds.ymax})};
    double xmin = corners[0].x, xmax = corners[0].x, ymin = corners[0].y, ymax = corners[0].y;
    for (Point const& p : corners) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    // NaN from a damaged matrix fails every comparison: treat it as outside.
    bool const inside = xmax >= -margin && ymax >= -margin && xmin <= target.width() + margin &&
                        ymin <= target.height() + margin;
    return !inside;
}

void add_layer_fills(const movie::ShapeLayer& layer, const Matrix& matrix, Rasterizer& rasterizer, uint32_t fill_base)
{
    std::vector<Point> points;
    for (auto const& edge : layer.edges) {
        if (edge.fill0 == edge.fill1)
            continue;
        uint32_t const fill0 = edge.fill0 ? edge.fill0 + fill_base : 0;
        uint32_t const fill1 = edge.fill1 ? edge.fill1 + fill_base : 0;
        Point const from = matrix.apply(edge.from);
        Point const to = matrix.apply(edge.to);
        if (!edge.curved) {
            rasterizer.add_edge(from, to, fill0, fill1);
            continue;
        }
        points.clear();
        movie::flatten_quadratic(from, matrix.apply(edge.control), to, kCurveTolerance, points);
        Point previous = from;
        for (Point p : points) {
            rasterizer.add_edge(previous, p, fill0, fill1);
            previous = p;
        }
    }
}

namespace {

// Lines of one layer: consecutive edges of the same style that meet form
// one polyline, so their corners get joins rather than two caps.
void draw_layer_lines(const movie::ShapeLayer& layer, const Matrix& matrix, const ColorTransform& color,
                      Bitmap& target, Rasterizer& rasterizer)
{
    std::vector<Paint> paints(layer.lines.size() + 1);
    std::vector<double> widths(layer.lines.size() + 1, 0.0);
    double const scale = std::sqrt(std::abs(matrix.determinant()));
    bool any = false;
    for (std::size_t i = 0; i < layer.lines.size(); ++i) {
        swf::Rgba const c = color.apply(layer.lines[i].color);
        paints[i + 1] = paint_of(c);
        // Any visible line is at least one device pixel wide, however thin
        // it is stored or however far it is scaled down.
        widths[i + 1] = c.a == 0 ? 0.0 : std::max(1.0, layer.lines[i].width * scale);
        any = any || c.a != 0;
    }
    if (!any)
        return;

    rasterizer.begin(target.width(), target.height());
    std::vector<Point> polyline;
    uint32_t current = 0;
    auto flush = [&] {
        if (current != 0 && polyline.size() > 1 && widths[current] > 0) {
            stroke_polyline(polyline, widths[current], Closure::Closed, current, rasterizer);
        }
        polyline.clear();
    };
    for (auto const& edge : layer.edges) {
        if (edge.line == 0 || edge.line > layer.lines.size()) {
            flush();
            current = 0;
            continue;
        }
        Point const from = matrix.apply(edge.from);
        if (edge.line != current || polyline.empty() || !(polyline.back() == from)) {
            flush();
            current = edge.line;
            polyline.push_back(from);
        }
        Point const to = matrix.apply(edge.to);
        if (edge.curved)
            movie::flatten_quadratic(from, matrix.apply(edge.control), to, kCurveTolerance, polyline);
        else
            polyline.push_back(to);
    }
    flush();
    rasterizer.draw(target, paints, Coverage::Union);
}

} // namespace

void draw_shape(const movie::ShapeGeometry& geometry, const Matrix& matrix, const ColorTransform& color,
                Bitmap& target, Rasterizer& rasterizer)
{
    if (color.hides_everything() || target.empty())
        return;
    if (outside_target(movie::outline_bounds(geometry), matrix, target, 1.0))
        return;
    for (auto const& layer : geometry.layers) {
        std::vector<Paint> paints(layer.fills.size() + 1);
        for (std::size_t i = 0; i < layer.fills.size(); ++i)
            paints[i + 1] = paint_of(color.apply(layer.fills[i].color));
        rasterizer.begin(target.width(), target.height());
        add_layer_fills(layer, matrix, rasterizer);
        rasterizer.draw(target, paints);
        draw_layer_lines(layer, matrix, color, target, rasterizer);
    }
}

} // namespace render
