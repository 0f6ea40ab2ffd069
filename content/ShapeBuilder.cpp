/*
 * Turns pen commands given in pixels into shape records, while tracking the pen and the bounds in
 * twips. Style and move commands gather in one open style-change record until an edge closes it.
 * Each edge is stored as a delta from the pen, then moves the pen and widens the bounds by half
 * the current line's width. Because that width is read at the time of each call, a line has to be
 * selected before the move_to whose starting point it should pad.
 */
#include "content/ShapeBuilder.h"

#include "swf/Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

// Splits 0xRRGGBB into bytes and makes the colour opaque: 0xCCCC33 gives 204, 204, 51, 255.
swf::Rgba rgb(uint32_t v) {
    return swf::Rgba{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                     static_cast<uint8_t>(v), 255};
}

swf::FillStyle solid(uint32_t v) {
    return swf::FillStyle{swf::FillStyle::kSolid, rgb(v)};
}

// The width is stored in 16 bits of twips, so it must stay below about 3276 px.
swf::LineStyle line(double width_px, uint32_t v) {
    return swf::LineStyle{static_cast<uint16_t>(swf::px_to_twips(width_px)), rgb(v)};
}

// m_styles points into the object itself, which is why copying is deleted in the header.
ShapeBuilder::ShapeBuilder(swf::StyleSet styles)
    : m_first_styles(std::move(styles)), m_styles(&m_first_styles) {}

// Returns the open style change or starts one, so set_fill1, set_line and move_to in a row share a
// single record. The reference is good only until the next record is appended.
swf::StyleChange& ShapeBuilder::pending() {
    if (!m_pending_open) {
        m_records.emplace_back(swf::StyleChange{});
        m_pending_open = true;
    }
    return std::get<swf::StyleChange>(m_records.back());
}

void ShapeBuilder::new_styles(swf::StyleSet styles) {
    // Later sets are kept so that line widths can pad the bounds.
    m_later_styles.push_back(styles);
    // Taken anew each time, because push_back may have moved the earlier sets.
    m_styles = &m_later_styles.back();
    // A new style set resets the current styles to none.
    m_line = 0;
    pending().new_styles = std::move(styles);
}

void ShapeBuilder::set_fill0(uint32_t index) {
    pending().fill_style0 = index;
}
void ShapeBuilder::set_fill1(uint32_t index) {
    pending().fill_style1 = index;
}
void ShapeBuilder::set_line(uint32_t index) {
    pending().line_style = index;
    m_line = index;
}

void ShapeBuilder::move_to(double x, double y) {
    m_pen_x = swf::px_to_twips(x);
    m_pen_y = swf::px_to_twips(y);
    pending().move_to = swf::StyleChange::MoveTo{m_pen_x, m_pen_y};
    include(m_pen_x, m_pen_y, line_pad());
}

// Style indices count from 1, and 0 means no line. A width of 40 twips pads by 20; an odd width
// rounds down.
int32_t ShapeBuilder::line_pad() const {
    if (m_line == 0 || m_line > m_styles->lines.size())
        return 0;
    return m_styles->lines[m_line - 1].width / 2;
}

// The first point sets the box outright; otherwise the initial zeros would pull the origin into
// the bounds.
void ShapeBuilder::include(int32_t x, int32_t y, int32_t pad) {
    if (!m_any_point) {
        m_xmin = m_xmax = x;
        m_ymin = m_ymax = y;
        m_any_point = true;
    }
    m_xmin = std::min(m_xmin, x - pad);
    m_xmax = std::max(m_xmax, x + pad);
    m_ymin = std::min(m_ymin, y - pad);
    m_ymax = std::max(m_ymax, y + pad);
}

void ShapeBuilder::line_to(double x, double y) {
    int32_t tx = swf::px_to_twips(x), ty = swf::px_to_twips(y);
    m_records.emplace_back(swf::StraightEdge{tx - m_pen_x, ty - m_pen_y});
    m_pending_open = false;
    m_pen_x = tx;
    m_pen_y = ty;
    include(tx, ty, line_pad());
}

void ShapeBuilder::curve_to(double cx, double cy, double x, double y) {
    int32_t tcx = swf::px_to_twips(cx), tcy = swf::px_to_twips(cy);
    int32_t tx = swf::px_to_twips(x), ty = swf::px_to_twips(y);
    // The control point is relative to the pen, but the end point is relative to the control
    // point.
    m_records.emplace_back(swf::CurvedEdge{tcx - m_pen_x, tcy - m_pen_y, tx - tcx, ty - tcy});
    m_pending_open = false;
    // The curve's own extremes, not its control point, bound it.
    const int32_t pad = line_pad();
    // Finds where the quadratic's slope is zero on one axis. For 0, 100, 0 the denominator is
    // -200, t is 0.5 and the extreme is 50, half the control value. A zero denominator means even
    // motion with no turning point; a t outside 0 to 1 leaves the ends as the extremes.
    auto extreme = [](double p0, double p1, double p2, double& out) {
        double denominator = p0 - 2 * p1 + p2;
        if (denominator == 0)
            return false;
        double t = (p0 - p1) / denominator;
        if (t <= 0 || t >= 1)
            return false;
        out = (1 - t) * (1 - t) * p0 + 2 * t * (1 - t) * p1 + t * t * p2;
        return true;
    };
    double ex = 0, ey = 0;
    if (extreme(m_pen_x, tcx, tx, ex)) {
        double t = (m_pen_x - tcx) / double(m_pen_x - 2 * tcx + tx);
        ey = (1 - t) * (1 - t) * m_pen_y + 2 * t * (1 - t) * tcy + t * t * ty;
        include(static_cast<int32_t>(std::lround(ex)), static_cast<int32_t>(std::lround(ey)), pad);
    }
    if (extreme(m_pen_y, tcy, ty, ey)) {
        double t = (m_pen_y - tcy) / double(m_pen_y - 2 * tcy + ty);
        ex = (1 - t) * (1 - t) * m_pen_x + 2 * t * (1 - t) * tcx + t * t * tx;
        include(static_cast<int32_t>(std::lround(ex)), static_cast<int32_t>(std::lround(ey)), pad);
    }
    // The pen moves only now, since the extremes above are measured from the old position.
    m_pen_x = tx;
    m_pen_y = ty;
    include(tx, ty, pad);
}

void ShapeBuilder::curve_through(double through_x, double through_y, double x, double y) {
    double px = swf::twips_to_px(m_pen_x), py = swf::twips_to_px(m_pen_y);
    // A quadratic's middle is a quarter of each end plus half the control point, solved here for
    // the control. From 0 to 10 through 8 gives 11: 0 + 5.5 + 2.5 = 8.
    curve_to(2 * through_x - (px + x) / 2, 2 * through_y - (py + y) / 2, x, y);
}

void ShapeBuilder::arc(double cx, double cy, double rx, double ry, double from_deg, double to_deg) {
    const double span = to_deg - from_deg;
    // The small subtraction stops rounding error from adding a piece when the span is a multiple
    // of 45. A span of 100 degrees gives 3 pieces; a zero span still gives 1.
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(span) / 45.0 - 1e-9)));
    const double step = span / pieces * std::numbers::pi / 180.0;
    double angle = from_deg * std::numbers::pi / 180.0;
    for (int i = 0; i < pieces; ++i) {
        double mid = angle + step / 2, end = angle + step;
        // Puts the control point where the tangents at the piece's two ends meet, about 1.082
        // radii out for 45 degrees.
        double k = 1.0 / std::cos(step / 2);
        curve_to(cx + rx * k * std::cos(mid), cy + ry * k * std::sin(mid), cx + rx * std::cos(end),
                 cy + ry * std::sin(end));
        angle = end;
    }
}

swf::Rect ShapeBuilder::bounds() const {
    return swf::Rect{m_xmin, m_xmax, m_ymin, m_ymax};
}

// Only the first style set goes in the shape's header; later ones are already inside the records.
// With no points the bounds are all zero.
swf::DefineShape ShapeBuilder::finish(uint16_t id, uint8_t version) const {
    swf::DefineShape shape;
    shape.version = version;
    shape.id = id;
    shape.bounds = bounds();
    shape.shape.styles = m_first_styles;
    shape.shape.records = m_records;
    return shape;
}

} // namespace content
