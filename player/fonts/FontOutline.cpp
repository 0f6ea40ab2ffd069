/*
 * Turns pen moves, lines and curves into the edges of one black-filled layer that the constructor
 * appends to the caller's shape. Each line or curve goes through add(), which starts an edge at
 * the pen and leaves the pen at its end. No contour is closed here, so callers draw back to its
 * start themselves, and finish() comes last because it takes the bounds from the edges present.
 */
#include "player/fonts/FontOutline.h"

namespace fonts {

GlyphOutlineBuilder::GlyphOutlineBuilder(movie::ShapeGeometry& outline, double scale)
    : m_outline(outline), m_layer(&outline.layers.emplace_back()), m_scale(scale) {
    m_layer->fills.push_back(movie::Fill{swf::Rgba{0, 0, 0, 255}});
}

void GlyphOutlineBuilder::add(movie::Point control, movie::Point to, bool curved) {
    movie::Edge edge;
    edge.from = m_pen;
    edge.control = curved ? control : m_pen;
    edge.to = to;
    edge.curved = curved;
    edge.fill1 = 1;
    m_layer->edges.push_back(edge);
    m_pen = to;
}

void GlyphOutlineBuilder::move_to(double x, double y) {
    m_pen = point(x, y);
}

void GlyphOutlineBuilder::line_to(double x, double y) {
    add(m_pen, point(x, y), false);
}

void GlyphOutlineBuilder::conic_to(double control_x, double control_y, double x, double y) {
    add(point(control_x, control_y), point(x, y), true);
}

void GlyphOutlineBuilder::cubic_to(double x1, double y1, double x2, double y2, double x, double y) {
    movie::Point const p0 = m_pen, p1 = point(x1, y1), p2 = point(x2, y2), p3 = point(x, y);
    auto mid = [](movie::Point a, movie::Point c) {
        return movie::Point{(a.x + c.x) / 2, (a.y + c.y) / 2};
    };
    movie::Point const a = mid(p0, p1), m = mid(p1, p2), c = mid(p2, p3);
    movie::Point const left2 = mid(a, m), right1 = mid(m, c), split = mid(left2, right1);
    // Averages the two controls that a quadratic fitted at either end would have: 0, 10, 20, 30
    // gives (3 * 30 - 30) / 4 = 15.
    auto quad_control = [](movie::Point q0, movie::Point q1, movie::Point q2, movie::Point q3) {
        return movie::Point{(3 * (q1.x + q2.x) - q0.x - q3.x) / 4,
                            (3 * (q1.y + q2.y) - q0.y - q3.y) / 4};
    };
    add(quad_control(p0, a, left2, split), split, true);
    add(quad_control(split, right1, c, p3), p3, true);
}

void GlyphOutlineBuilder::clear() {
    m_layer->edges.clear();
}

void GlyphOutlineBuilder::finish() {
    m_outline.bounds = movie::outline_bounds(m_outline);
}

} // namespace fonts
