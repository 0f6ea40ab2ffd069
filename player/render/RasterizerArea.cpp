// draw(): exact area accumulation per fill, for fills by the edge model.
// See Rasterizer.h.

#include "player/render/Rasterizer.h"

#include "player/render/CoverageRow.h"

#include "player/render/Blend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace render {

namespace {

enum class Rows { One, Two };

// Adds a straight piece that lies inside one pixel row, from x_top to
// x_bottom, `height` tall (signed by direction), to `plus` and, with
// Rows::Two, with the opposite sign to `minus`. Each pixel gets the area
// of its part of the row right of the piece, as a difference from the
// pixel before, so that the prefix sum along the row is the coverage (the
// method of font-rs and stb_truetype's second rasterizer). Returns the
// columns touched.
template<Rows kRows>
std::pair<int, int> add_piece(float* plus, float* minus, float x_top, float x_bottom, float height)
{
    auto add = [=](int x, float v) {
        plus[x] += v;
        if constexpr (kRows == Rows::Two)
            minus[x] -= v;
    };
    float const x0 = std::min(x_top, x_bottom), x1 = std::max(x_top, x_bottom);
    float const x0_floor = std::floor(x0);
    int const x0i = static_cast<int>(x0_floor);
    float const x1_ceil = std::ceil(x1);
    int const x1i = static_cast<int>(x1_ceil);
    if (x1i <= x0i + 1) {
        // Within one pixel: the area right of the piece's middle.
        float const middle = 0.5f * (x_top + x_bottom) - x0_floor;
        add(x0i, height * (1 - middle));
        add(x0i + 1, height * middle);
    } else {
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
    }
    return {x0i, x1i + 1};
}

} // namespace

// The piece goes to the rows of both its fills with opposite signs; slot 0
// ("no fill") is never read, so an edge of one fill writes one row only.
void Rasterizer::accumulate(uint32_t slots, float x_top, float x_bottom, float height)
{
    std::size_t const stride = static_cast<std::size_t>(m_width) + 2;
    uint32_t const slot0 = slots & 0xffff, slot1 = slots >> 16;
    float* const row0 = m_area.data() + slot0 * stride;
    float* const row1 = m_area.data() + slot1 * stride;
    std::pair<int, int> columns;
    if (slot0 == 0)
        columns = add_piece<Rows::One>(row1, nullptr, x_top, x_bottom, height);
    else if (slot1 == 0)
        columns = add_piece<Rows::One>(row0, nullptr, x_top, x_bottom, -height);
    else
        columns = add_piece<Rows::Two>(row1, row0, x_top, x_bottom, height);
    for (uint32_t slot : {slot0, slot1}) {
        if (slot == 0)
            continue;
        Range& used = m_area_used[slot];
        used.min = std::min(used.min, columns.first);
        used.max = std::max(used.max, columns.second);
    }
}

void Rasterizer::accumulate_piece(const RowEdge& e, int row)
{
    double const ya = std::max(e.y0, static_cast<double>(row));
    double const yb = std::min(e.y1, row + 1.0);
    if (!(yb > ya))
        return;
    double const xa = e.x0 + (ya - e.y0) * e.dxdy;
    double const xb = e.x0 + (yb - e.y0) * e.dxdy;
    double const height = (yb - ya) * e.direction;
    uint32_t const slots = m_slot_of_fill[e.fill0] | (m_slot_of_fill[e.fill1] << 16);

    // Split where the piece leaves the clip columns; outside parts run
    // along the clip's side, where they still count for what lies right.
    double const lo = m_clip_xmin, hi = m_clip_xmax;
    if (xa >= lo && xa <= hi && xb >= lo && xb <= hi) {
        accumulate(slots, static_cast<float>(xa), static_cast<float>(xb), static_cast<float>(height));
        return;
    }
    double cuts[4] = {0, 0, 0, 1};
    int count = 1;
    if (xa != xb) {
        for (double bound : {lo, hi}) {
            double const t = (bound - xa) / (xb - xa);
            if (t > 0 && t < 1)
                cuts[count++] = t;
        }
    }
    if (count == 3 && cuts[1] > cuts[2])
        std::swap(cuts[1], cuts[2]);
    cuts[count] = 1;
    for (int i = 0; i < count; ++i) {
        double const t0 = cuts[i], t1 = cuts[i + 1];
        if (!(t1 > t0))
            continue;
        double const top = std::clamp(xa + (xb - xa) * t0, lo, hi);
        double const bottom = std::clamp(xa + (xb - xa) * t1, lo, hi);
        accumulate(slots, static_cast<float>(top), static_cast<float>(bottom), static_cast<float>(height * (t1 - t0)));
    }
}

// The common case of a layer or glyph run with one fill: coverage goes
// straight to the pixels, and fully covered pixels of an opaque paint are
// stored without blending.
void Rasterizer::draw_single_fill(Bitmap& target, int y, Paint paint)
{
    Range& used = m_area_used[1];
    if (used.max < used.min)
        return;
    float* const area = m_area.data() + static_cast<std::size_t>(m_width) + 2;
    int const last = std::min(used.max, m_width + 1);
    int const begin = std::max(used.min, m_paint_xmin);
    int const end = std::min(last, m_paint_xmax - 1);
    paint_coverage_row<CoverageSign::Either>(target.row(y), area, used.min, last, begin, end, paint);
    used = Range{m_width + 1, -1};
}

void Rasterizer::draw_area(Bitmap& target, std::span<const Paint> paints, int first_row, int last_row)
{
    // Dense slots for the fills in use; slot 0 collects what "no fill"
    // would get and is never read.
    m_slot_of_fill.assign(m_max_fill + 1, 0);
    m_fill_of_slot.assign(1, 0);
    for (RowEdge const& e : m_edges) {
        for (uint32_t fill : {e.fill0, e.fill1}) {
            if (fill != 0 && m_slot_of_fill[fill] == 0 && m_fill_of_slot.size() < 0xffff) {
                m_slot_of_fill[fill] = static_cast<uint32_t>(m_fill_of_slot.size());
                m_fill_of_slot.push_back(fill);
            }
        }
    }
    std::size_t const slots = m_fill_of_slot.size();
    std::size_t const stride = static_cast<std::size_t>(m_width) + 2;
    m_area.assign(slots * stride, 0.0f);
    m_area_used.assign(slots, Range{m_width + 1, -1});

    std::size_t next = 0;
    for (int py = first_row; py < last_row; ++py) {
        while (next < m_edges.size() && m_edges[next].y0 < py + 1.0)
            m_active.push_back(next++);
        std::erase_if(m_active, [&](std::size_t i) { return m_edges[i].y1 <= py; });
        for (std::size_t i : m_active)
            accumulate_piece(m_edges[i], py);

        if (slots == 2) {
            draw_single_fill(target, py, m_fill_of_slot[1] < paints.size() ? paints[m_fill_of_slot[1]] : Paint{});
            continue;
        }
        for (std::size_t slot = 1; slot < slots; ++slot) {
            Range& used = m_area_used[slot];
            if (used.max < used.min)
                continue;
            uint32_t const fill = m_fill_of_slot[slot];
            Paint const paint = fill < paints.size() ? paints[fill] : Paint{};
            float* area = m_area.data() + slot * stride;
            float* color = m_color.data();
            int const end = std::min(used.max, m_width + 1);
            float sum = 0;
            for (int x = used.min; x <= end; ++x) {
                sum += area[x];
                area[x] = 0;
                float const covered = std::min(std::abs(sum), 1.0f);
                float* c = color + static_cast<std::size_t>(x) * 4;
                c[0] += paint.r * covered;
                c[1] += paint.g * covered;
                c[2] += paint.b * covered;
                c[3] += paint.a * covered;
            }
            m_color_used.min = std::min(m_color_used.min, used.min);
            m_color_used.max = std::max(m_color_used.max, end);
            used = Range{m_width + 1, -1};
        }
        composite_row(target, py);
    }
}

} // namespace render
