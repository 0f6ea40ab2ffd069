// Taking edges in: cut to the rows and columns that matter, with their
// fills' slots worked out as they come (the edge list both methods draw),
// and ordered by row at the end of the pass.

#include "player/raster/EdgeList.h"

#include "player/raster/ClipCuts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace raster {

namespace {

// Coordinates past this many pixels come only from damaged matrices; they
// are dropped before any arithmetic on them could overflow.
constexpr double kFarAway = 1e15;

bool bounded(movie::Point p) {
    return std::abs(p.x) < kFarAway && std::abs(p.y) < kFarAway;
}

} // namespace

void EdgeList::begin(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    forget();
    m_clip_xmin = m_clip_ymin = 0;
    m_clip_xmax = m_width;
    m_clip_ymax = m_height;
    update_paint_columns();
}

void EdgeList::update_paint_columns() {
    m_paint_xmin = std::max(m_clip_xmin, m_frame.xmin);
    m_paint_xmax = std::min(m_clip_xmax, m_frame.xmax);
}

void EdgeList::set_clip(double xmin, double ymin, double xmax, double ymax) {
    auto inside = [](double v, int high) {
        if (std::isnan(v))
            return 0;
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(high)));
    };
    m_clip_xmin = inside(std::floor(xmin), m_width);
    m_clip_ymin = inside(std::floor(ymin), m_height);
    m_clip_xmax = std::max(m_clip_xmin, inside(std::ceil(xmax), m_width));
    m_clip_ymax = std::max(m_clip_ymin, inside(std::ceil(ymax), m_height));
    update_paint_columns();
    if (!m_edges.empty())
        m_inside_known = false;
}

std::optional<SortedEdges> EdgeList::sort(const Bitmap& target, Columns columns) {
    if (m_edges.empty() || target.width() != m_width || target.height() != m_height)
        return std::nullopt;
    // The passes take edges in by the row they start in, so ordering them
    // by that row is enough: one counting pass instead of a sort. Every
    // edge lies within a row of the clip (add_edge cut it so).
    int const base = m_top_row;
    int const rows = floor_row(m_bottom) - base + 1;
    m_row_start.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (RowEdge const& e : m_edges)
        ++m_row_start[static_cast<std::size_t>(e.row - base) + 1];
    for (std::size_t r = 1; r < m_row_start.size(); ++r)
        m_row_start[r] += m_row_start[r - 1];
    m_order.resize(m_edges.size());
    for (std::size_t i = 0; i < m_edges.size(); ++i)
        m_order[m_row_start[static_cast<std::size_t>(m_edges[i].row - base)]++] =
            static_cast<uint32_t>(i);
    SortedEdges sorted;
    sorted.first_row = std::max({m_clip_ymin, base, m_frame.ymin});
    sorted.last_row = std::min({m_clip_ymax, static_cast<int>(std::ceil(m_bottom)), m_frame.ymax});
    if (sorted.first_row >= sorted.last_row || m_paint_xmin >= m_paint_xmax)
        return std::nullopt;
    if (columns == Columns::Needed && !m_inside_known)
        find_inside();
    sorted.edges = m_edges;
    sorted.order = m_order;
    sorted.fill_of_slot = m_fill_of_slot;
    sorted.width = m_width;
    sorted.clip_xmin = m_clip_xmin;
    sorted.clip_xmax = m_clip_xmax;
    sorted.paint_xmin = m_paint_xmin;
    sorted.paint_xmax = m_paint_xmax;
    return sorted;
}

uint16_t EdgeList::slot_of(uint32_t fill) {
    if (fill == 0)
        return 0;
    if (m_slot_of_fill.empty())
        m_slot_of_fill.assign(kMaxFill + 1, 0);
    uint16_t& slot = m_slot_of_fill[fill];
    if (slot == 0 && m_fill_of_slot.size() < 0xffff) {
        slot = static_cast<uint16_t>(m_fill_of_slot.size());
        m_fill_of_slot.push_back(fill);
    }
    return slot;
}

void EdgeList::forget() {
    m_edges.clear();
    for (std::size_t slot = 1; slot < m_fill_of_slot.size(); ++slot)
        m_slot_of_fill[m_fill_of_slot[slot]] = 0;
    m_fill_of_slot.resize(1);
    m_last_fill0 = m_last_fill1 = kNoFill;
    m_top_row = INT32_MAX;
    m_bottom = -1e300;
    m_inside_known = true;
}

void EdgeList::find_inside() {
    double const lo = m_clip_xmin, hi = m_clip_xmax;
    for (RowEdge& e : m_edges) {
        double const x1 = e.x0 + (e.y1 - e.y0) * e.dxdy;
        e.inside = std::min(e.x0, x1) >= lo && std::max(e.x0, x1) <= hi;
    }
    m_inside_known = true;
}

void EdgeList::note_fills(uint32_t fill0, uint32_t fill1) {
    // fill1 lies right of the edge as given: it gets the area with the
    // edge's direction, fill0 with the opposite one (draw() only).
    uint16_t const slot0 = slot_of(fill0), slot1 = slot_of(fill1);
    m_last_plus = slot0 == 0 || slot1 != 0 ? slot1 : slot0;
    m_last_minus = slot0 != 0 && slot1 != 0 ? slot0 : 0;
    m_last_sign = slot0 != 0 && slot1 == 0 ? -1.0f : 1.0f;
    // For strokes an edge counts for the side that has a fill, as many
    // times as it has fills: with a fill on both sides it changes nothing.
    m_last_winding = static_cast<int8_t>((fill0 != 0 ? 1 : 0) - (fill1 != 0 ? 1 : 0));
    m_last_fill0 = fill0;
    m_last_fill1 = fill1;
}

// `from` above `to`, both within the rows kept. With Columns::Inside the
// caller knows the edge lies within the clip's columns.
template <EdgeList::Cut kCut>
[[gnu::always_inline]] inline void EdgeList::push_edge(movie::Point from, movie::Point to,
                                                       int32_t direction) {
    // A slope that overflows belongs to an edge too flat to cover anything.
    double const dxdy = (to.x - from.x) / (to.y - from.y);
    if (!std::isfinite(dxdy))
        return;
    bool const inside = kCut == Cut::Inside || (std::min(from.x, to.x) >= m_clip_xmin &&
                                                std::max(from.x, to.x) <= m_clip_xmax);
    int const row = floor_row(from.y);
    m_top_row = std::min(m_top_row, row);
    m_bottom = std::max(m_bottom, to.y);
    // Written field by field where it is kept: a record built elsewhere and
    // copied in would be read back wider than it was written.
    RowEdge& e = m_edges.emplace_back();
    e.x0 = from.x;
    e.y0 = from.y;
    e.y1 = to.y;
    e.dxdy = dxdy;
    e.row = row;
    e.plus = m_last_plus;
    e.minus = m_last_minus;
    e.sign = m_last_sign;
    e.direction = static_cast<int8_t>(direction);
    e.winding = static_cast<int8_t>(m_last_winding * direction);
    e.inside = inside;
}

// An upright edge just left of the clip, from y0 down to y1. A curve left
// of the clip comes as a run of these, one after the other: they are
// joined, since only the rows they span count.
void EdgeList::push_left(double y0, double y1, int32_t direction) {
    double const left = m_clip_xmin - 1.0;
    if (!m_edges.empty()) {
        RowEdge& last = m_edges.back();
        if (last.x0 == left && last.dxdy == 0 && last.direction == direction &&
            last.plus == m_last_plus && last.minus == m_last_minus && last.sign == m_last_sign &&
            last.winding == static_cast<int8_t>(m_last_winding * direction)) {
            if (last.y1 == y0) {
                last.y1 = y1;
                m_bottom = std::max(m_bottom, y1);
                return;
            }
            if (last.y0 == y1) {
                last.y0 = y0;
                last.row = floor_row(y0);
                m_top_row = std::min(m_top_row, last.row);
                return;
            }
        }
    }
    push_edge<Cut::Check>({left, y0}, {left, y1}, direction);
}

void EdgeList::add_edge(movie::Point from, movie::Point to, uint32_t fill0, uint32_t fill1) {
    // Style indices come from counted arrays; anything past the largest
    // possible count is damage and must not size the tables.
    if (fill0 > kMaxFill)
        fill0 = 0;
    if (fill1 > kMaxFill)
        fill1 = 0;
    if (fill0 == fill1 || from.y == to.y || !bounded(from) || !bounded(to))
        return;
    int32_t direction = 1;
    if (from.y > to.y) {
        std::swap(from, to);
        direction = -1;
    }
    double const top = m_clip_ymin - 1.0, bottom = m_clip_ymax + 1.0;
    if (to.y <= top || from.y >= bottom)
        return;
    // Right of the clip an edge changes nothing that is drawn.
    double const left = m_clip_xmin - 1.0, right = m_clip_xmax + 1.0;
    double const xmin = std::min(from.x, to.x), xmax = std::max(from.x, to.x);
    if (xmin >= right)
        return;
    if (fill0 != m_last_fill0 || fill1 != m_last_fill1)
        note_fills(fill0, fill1);
    if (from.y >= top && to.y <= bottom) {
        if (xmin >= left && xmax <= right) {
            // The common case: nothing to cut.
            push_edge<Cut::Check>(from, to, direction);
            return;
        }
        if (xmax <= left) {
            push_left(from.y, to.y, direction);
            return;
        }
    }
    cut_edge(from, to, direction);
}

void EdgeList::add_edges(std::span<const FillEdge> edges, movie::Point offset, uint32_t fill_base,
                         const movie::Bounds& box) {
    auto raised = [fill_base](uint32_t fill) { return fill != 0 ? fill + fill_base : 0; };
    auto moved = [offset](movie::Point p) { return movie::Point{p.x + offset.x, p.y + offset.y}; };
    // Fill edges that cross no row of the frame clip, or lie right of its
    // columns, add nothing to a pixel drawn: a sum along a row only ever
    // takes in what lies left of the pixel. They are left out whole,
    // never cut, so that the rest give the sums of a pass with them.
    auto unseen = [this](double xmin, double ymin, double ymax) {
        return ymax <= m_frame.ymin || ymin >= m_frame.ymax || xmin >= m_frame.xmax + 1.0;
    };
    if (unseen(box.xmin + offset.x, box.ymin + offset.y, box.ymax + offset.y))
        return;
    // Within the frame clip's rows and left of its right side, every edge
    // is seen: none needs the test.
    bool const framed =
        !(m_frame == PixelBox::everything()) &&
        !(box.ymin + offset.y >= m_frame.ymin && box.ymax + offset.y <= m_frame.ymax &&
          box.xmax + offset.x < m_frame.xmax + 1.0);
    // Strictly inside the rows kept and within the clip's columns (a NaN
    // fails every test): every edge takes add_edge's common case.
    bool const inside = box.xmin + offset.x >= m_clip_xmin && box.xmax + offset.x <= m_clip_xmax &&
                        box.ymin + offset.y > m_clip_ymin - 1.0 &&
                        box.ymax + offset.y < m_clip_ymax + 1.0;
    if (!inside || fill_base > kMaxFill) {
        for (FillEdge const& e : edges) {
            movie::Point const from = moved(e.from), to = moved(e.to);
            if (framed &&
                unseen(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.y, to.y)))
                continue;
            add_edge(from, to, raised(e.fill0), raised(e.fill1));
        }
        return;
    }
    if (std::size_t const needed = m_edges.size() + edges.size(); m_edges.capacity() < needed)
        m_edges.reserve(std::max(needed, 2 * m_edges.capacity()));
    for (FillEdge const& e : edges) {
        uint32_t fill0 = raised(e.fill0), fill1 = raised(e.fill1);
        if (fill0 > kMaxFill)
            fill0 = 0;
        if (fill1 > kMaxFill)
            fill1 = 0;
        movie::Point from = moved(e.from), to = moved(e.to);
        if (fill0 == fill1 || from.y == to.y)
            continue;
        int32_t direction = 1;
        if (from.y > to.y) {
            std::swap(from, to);
            direction = -1;
        }
        if (framed && unseen(std::min(from.x, to.x), from.y, to.y))
            continue;
        if (fill0 != m_last_fill0 || fill1 != m_last_fill1)
            note_fills(fill0, fill1);
        push_edge<Cut::Inside>(from, to, direction);
    }
}

void EdgeList::cut_edge(movie::Point from, movie::Point to, int32_t direction) {
    // Only the part within a row of the clip matters; cut the rest off so
    // that everything kept has small coordinates.
    double const top = m_clip_ymin - 1.0, bottom = m_clip_ymax + 1.0;
    auto at_y = [&](double y) {
        return movie::Point{from.x + (y - from.y) / (to.y - from.y) * (to.x - from.x), y};
    };
    movie::Point const a = from.y < top ? at_y(top) : from;
    movie::Point const b = to.y > bottom ? at_y(bottom) : to;
    // Left of the clip an edge still opens or closes what lies right of
    // it: those parts are kept as upright edges just outside. Right of it
    // an edge changes nothing that is drawn, so those parts are dropped.
    double const left = m_clip_xmin - 1.0, right = m_clip_xmax + 1.0;
    if (a.x >= right && b.x >= right)
        return;
    double cuts[4];
    int const count = clip_cuts(a.x, b.x, left, right, cuts);
    for (int i = 0; i < count; ++i) {
        movie::Point p{a.x + (b.x - a.x) * cuts[i], a.y + (b.y - a.y) * cuts[i]};
        movie::Point q{a.x + (b.x - a.x) * cuts[i + 1], a.y + (b.y - a.y) * cuts[i + 1]};
        if (i + 1 == count)
            q = b;
        double const middle = (p.x + q.x) / 2;
        if (middle > right || !(q.y > p.y))
            continue;
        if (middle < left)
            push_left(p.y, q.y, direction);
        else
            push_edge<Cut::Check>(p, q, direction);
    }
}

bool winds_against_strokes(std::span<const movie::Point> points) {
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        movie::Point const a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // Stroke outlines have a negative shoelace area in screen coordinates.
    return area > 0;
}

void EdgeList::add_polygon(std::span<const movie::Point> points, uint32_t fill,
                           movie::Point offset) {
    if (points.size() < 3)
        return;
    bool const reversed = winds_against_strokes(points);
    auto moved = [offset](movie::Point p) { return movie::Point{p.x + offset.x, p.y + offset.y}; };
    for (std::size_t i = 0; i < points.size(); ++i) {
        movie::Point const a = moved(points[i]), b = moved(points[(i + 1) % points.size()]);
        if (reversed)
            add_edge(b, a, 0, fill);
        else
            add_edge(a, b, 0, fill);
    }
}

void EdgeList::add_path(std::span<const movie::Point> points, uint32_t fill, movie::Point offset) {
    if (points.empty())
        return;
    movie::Point const first{points[0].x + offset.x, points[0].y + offset.y};
    movie::Point from = first;
    for (std::size_t i = 1; i <= points.size(); ++i) {
        movie::Point const to = i < points.size()
                                    ? movie::Point{points[i].x + offset.x, points[i].y + offset.y}
                                    : first;
        add_edge(from, to, 0, fill);
        from = to;
    }
}

} // namespace raster
