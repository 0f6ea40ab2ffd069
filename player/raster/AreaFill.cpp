// Fills (draw): exact area accumulation per fill, by the edge model.
//
// One pass over the layer's edges, row by row. Each edge piece inside a
// pixel row adds the exact area it bounds to an accumulation row of the
// fill on each of its sides, with opposite signs (the format's edge model:
// fill0 on one side, fill1 on the other). A prefix sum along the row turns
// the accumulated areas into each fill's coverage, which is added to the
// row's colour, and the row is drawn over the target once:
//
//        pixel:  |  3  |  4  |
//   border   ->      \           fill A left of it, fill B right of it
//   A gets the area left of the border in pixel 3, B the area right of it:
//   the two add up to exactly the pixel, so nothing below shows through a
//   border shared by neighbouring regions, at any scale.
//
// A layer of one fill ends its rows in CoverageRow.h; several fills are
// summed into one colour per column in AreaSlots.cpp.

#include "player/raster/FillRasterizer.h"

#include "player/raster/ClipCuts.h"

#include "player/raster/CoverageRow.h"

#include "player/raster/Blend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace raster {

namespace {

enum class Rows { One, Two };

// Every x that reaches add_piece lies within the clip's columns, so it is
// never negative and truncation is the floor.
[[gnu::always_inline]] inline int floor_of(float v) {
    return static_cast<int>(v);
}
[[gnu::always_inline]] inline int ceil_of(float v) {
    int const i = static_cast<int>(v);
    return static_cast<float>(i) < v ? i + 1 : i;
}

// Adds a straight piece that lies inside one pixel row, from x_top to
// x_bottom, `height` tall (signed by direction), to `plus` and, with
// Rows::Two, with the opposite sign to `minus`. Each pixel gets the area
// of its part of the row right of the piece, as a difference from the
// pixel before, so that the prefix sum along the row is the coverage (the
// method of font-rs and stb_truetype's second rasterizer). Returns the
// first column written and the one after the last.
template <Rows kRows>
[[gnu::always_inline]] inline std::pair<int, int> add_piece(float* plus, float* minus, float x_top,
                                                            float x_bottom, float height) {
    auto add = [=](int x, float v) {
        plus[x] += v;
        if constexpr (kRows == Rows::Two)
            minus[x] -= v;
    };
    float const x0 = std::min(x_top, x_bottom), x1 = std::max(x_top, x_bottom);
    int const x0i = floor_of(x0);
    float const x0_floor = static_cast<float>(x0i);
    // ceil(x1) <= x0i + 1 exactly when x1 <= x0i + 1: no second conversion
    // for the common piece that stays within one pixel.
    if (x1 <= x0_floor + 1) {
        // Within one pixel: the area right of the piece's middle.
        float const middle = 0.5f * (x_top + x_bottom) - x0_floor;
        add(x0i, height * (1 - middle));
        add(x0i + 1, height * middle);
        return {x0i, x0i + 2};
    }
    int const x1i = ceil_of(x1);
    float const x1_ceil = static_cast<float>(x1i);
    float const s = 1 / (x1 - x0);
    float const x0f = x0 - x0_floor;
    float const a0 = 0.5f * s * (1 - x0f) * (1 - x0f);
    float const x1f = x1 - x1_ceil + 1;
    float const am = 0.5f * s * x1f * x1f;
    add(x0i, height * a0);
    if (x1i == x0i + 2) {
        add(x0i + 1, height * (1 - a0 - am));
    } else {
        float const a1 = s * (1.5f - x0f);
        add(x0i + 1, height * (a1 - a0));
        for (int x = x0i + 2; x < x1i - 1; ++x)
            add(x, height * s);
        float const a2 = a1 + static_cast<float>(x1i - x0i - 3) * s;
        add(x1i - 1, height * (1 - a2 - am));
    }
    add(x1i, height * am);
    return {x0i, x1i + 1};
}

} // namespace

// The piece goes to the rows of both its fills with opposite signs; slot 0
// ("no fill") is never read, so an edge of one fill writes one row only.
// With Fills::One every edge has its one fill in slot 1 and the columns
// are kept in `used`; otherwise in each slot's own range.
template <FillRasterizer::Fills kFills>
[[gnu::always_inline]] inline void FillRasterizer::accumulate(const RowEdge& e, float x_top,
                                                              float x_bottom, float height,
                                                              Range& used) {
    auto widen = [](Range& range, std::pair<int, int> columns) {
        range.min = std::min(range.min, columns.first);
        range.max = std::max(range.max, columns.second);
    };
    std::size_t const stride = static_cast<std::size_t>(m_pass.width) + 2;
    float* const plus = m_area.data() + e.plus * stride;
    if constexpr (kFills == Fills::One) {
        widen(used, add_piece<Rows::One>(plus, nullptr, x_top, x_bottom, height * e.sign));
    } else {
        std::pair<int, int> columns;
        if (e.minus == 0)
            columns = add_piece<Rows::One>(plus, nullptr, x_top, x_bottom, height * e.sign);
        else
            columns = add_piece<Rows::Two>(plus, m_area.data() + e.minus * stride, x_top, x_bottom,
                                           height);
        // Several fills keep the columns written, no more: a column marked
        // but not written would be summed and drawn alone for nothing.
        columns.second = std::min(columns.second - 1, m_pass.width + 1);
        if (e.minus != 0)
            widen(m_area_used[e.minus], columns);
        widen(m_area_used[e.plus], columns);
        widen(m_row_used, columns);
        mark_touched(columns.first, columns.second, slot_bits(e.plus) | slot_bits(e.minus));
    }
}

template <FillRasterizer::Fills kFills>
[[gnu::always_inline]] inline void FillRasterizer::accumulate_piece(const RowEdge& e, int row,
                                                                    Range& used) {
    double const ya = std::max(e.y0, static_cast<double>(row));
    double const yb = std::min(e.y1, row + 1.0);
    if (!(yb > ya))
        return;
    double const xa = e.x0 + (ya - e.y0) * e.dxdy;
    double const xb = e.x0 + (yb - e.y0) * e.dxdy;
    double const height = (yb - ya) * e.direction;
    if (e.inside) {
        // Only rounding can take the ends past the columns the edge keeps to.
        double const lo = m_pass.clip_xmin, hi = m_pass.clip_xmax;
        accumulate<kFills>(e, static_cast<float>(std::clamp(xa, lo, hi)),
                           static_cast<float>(std::clamp(xb, lo, hi)), static_cast<float>(height),
                           used);
        return;
    }
    cut_piece<kFills>(e, xa, xb, height, used);
}

// Splits a piece where it leaves the clip columns; outside parts run along
// the clip's side, where they still count for what lies right.
template <FillRasterizer::Fills kFills>
void FillRasterizer::cut_piece(const RowEdge& e, double xa, double xb, double height, Range& used) {
    double const lo = m_pass.clip_xmin, hi = m_pass.clip_xmax;
    double cuts[4];
    int const count = clip_cuts(xa, xb, lo, hi, cuts);
    for (int i = 0; i < count; ++i) {
        double const t0 = cuts[i], t1 = cuts[i + 1];
        if (!(t1 > t0))
            continue;
        double const top = std::clamp(xa + (xb - xa) * t0, lo, hi);
        double const bottom = std::clamp(xa + (xb - xa) * t1, lo, hi);
        accumulate<kFills>(e, static_cast<float>(top), static_cast<float>(bottom),
                           static_cast<float>(height * (t1 - t0)), used);
    }
}

template <FillRasterizer::Fills kFills>
void FillRasterizer::area_rows(Bitmap& target, std::span<const Paint> paints) {
    // One fill (a layer or glyph run of one colour, the common case):
    // coverage goes straight to the pixels, and fully covered pixels of an
    // opaque paint are stored without blending.
    Paint const single = m_pass.fill_of_slot.size() > 1 && m_pass.fill_of_slot[1] < paints.size()
                             ? paints[m_pass.fill_of_slot[1]]
                             : Paint{};
    float* const single_area = m_area.data() + static_cast<std::size_t>(m_pass.width) + 2;
    Range used{m_pass.width + 1, -1};
    std::size_t next = 0;
    for (int py = m_pass.first_row; py < m_pass.last_row; ++py) {
        while (next < m_pass.order.size() && m_pass.edges[m_pass.order[next]].row <= py)
            m_active.push_back(m_pass.order[next++]);
        // Edges that end in this row are dropped once they have added to it.
        std::size_t kept = 0;
        double const row_bottom = py + 1.0;
        for (std::size_t i : m_active) {
            RowEdge const& e = m_pass.edges[i];
            if (e.y1 <= py)
                continue;
            accumulate_piece<kFills>(e, py, used);
            if (e.y1 > row_bottom)
                m_active[kept++] = i;
        }
        m_active.resize(kept);

        if constexpr (kFills == Fills::One) {
            if (used.max < used.min)
                continue;
            int const last = std::min(used.max, m_pass.width + 1);
            int const begin = std::max(used.min, m_pass.paint_xmin);
            int const end = m_pass.paint_xmax - 1;
            paint_coverage_row<CoverageSign::Either>(target.row(py), single_area, used.min, last,
                                                     begin, end, single);
            used = Range{m_pass.width + 1, -1};
        } else {
            composite_slots(target, py);
        }
    }
}

void FillRasterizer::draw(const SortedEdges& edges, Bitmap& target, std::span<const Paint> paints) {
    m_pass = edges;
    m_active.clear();
    // Slot 0 collects what "no fill" would get and is never read.
    std::size_t const slots = m_pass.fill_of_slot.size();
    std::size_t const stride = static_cast<std::size_t>(m_pass.width) + 2;
    // The accumulation rows and the touched columns are all zero between
    // passes (each row clears what it used), so they are only reallocated
    // when the size changes, and the rows only ever grown.
    if (m_touched.size() != (stride + 63) / 64)
        m_touched.assign((stride + 63) / 64, 0);
    if (m_column_slots.size() != stride)
        m_column_slots.assign(stride, 0);
    m_row_used = {m_pass.width + 1, -1};
    if (m_area.size() < slots * stride)
        m_area.resize(slots * stride, 0.0f);
    m_area_used.assign(slots, Range{m_pass.width + 1, -1});
    m_slot_paints.resize(slots);
    for (std::size_t slot = 1; slot < slots; ++slot) {
        uint32_t const fill = m_pass.fill_of_slot[slot];
        m_slot_paints[slot] = fill < paints.size() ? paints[fill] : Paint{};
    }
    if (slots == 2)
        area_rows<Fills::One>(target, paints);
    else
        area_rows<Fills::Many>(target, paints);
}

} // namespace raster
