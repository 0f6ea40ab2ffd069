// Coverage::Union: sampled lines with a winding count per fill, for
// strokes whose pieces overlap. See Rasterizer.h.

#include "player/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kWeight = 1.0f / Rasterizer::kSubScanlines;

} // namespace

void Rasterizer::add_span(float x0, float x1, const Paint& paint)
{
    x0 = std::clamp(x0, static_cast<float>(m_clip_xmin), static_cast<float>(m_clip_xmax));
    x1 = std::clamp(x1, static_cast<float>(m_clip_xmin), static_cast<float>(m_clip_xmax));
    if (!(x1 > x0))
        return;
    int const ia = static_cast<int>(x0);
    int const ib = std::min(static_cast<int>(x1), m_width);
    float const c[4] = {paint.r * kWeight, paint.g * kWeight, paint.b * kWeight, paint.a * kWeight};
    float* const row = m_color.data();
    auto add = [row, &c](int x, float f) {
        float* d = row + static_cast<std::size_t>(x) * 4;
        d[0] += c[0] * f;
        d[1] += c[1] * f;
        d[2] += c[2] * f;
        d[3] += c[3] * f;
    };
    if (ia == ib) {
        float const v = x1 - x0;
        add(ia, v);
        add(ia + 1, -v);
    } else {
        float const head = static_cast<float>(ia + 1) - x0;
        float const tail = x1 - static_cast<float>(ib);
        add(ia, head);
        add(ia + 1, 1.0f - head);
        add(ib, tail - 1.0f);
        add(ib + 1, -tail);
    }
    m_color_used.min = std::min(m_color_used.min, ia);
    m_color_used.max = std::max(m_color_used.max, ib + 1);
}

void Rasterizer::sample_line(double y, std::span<const Paint> paints)
{
    // Every active edge crosses this line. The active list stays sorted by
    // x from line to line, so an insertion sort has little to do.
    for (std::size_t i : m_active) {
        RowEdge& e = m_edges[i];
        e.x_at = static_cast<float>(e.x0 + (y - e.y0) * e.dxdy);
    }
    for (std::size_t i = 1; i < m_active.size(); ++i) {
        std::size_t const moving = m_active[i];
        float const x = m_edges[moving].x_at;
        std::size_t j = i;
        while (j > 0 && m_edges[m_active[j - 1]].x_at > x) {
            m_active[j] = m_active[j - 1];
            --j;
        }
        m_active[j] = moving;
    }

    uint32_t current = 0;
    std::size_t const n = m_active.size();
    for (std::size_t i = 0; i < n; ++i) {
        RowEdge const& c = m_edges[m_active[i]];
        int32_t& w0 = m_winding[c.fill0];
        int32_t& w1 = m_winding[c.fill1];
        bool const opens0 = w0 == 0, opens1 = w1 == 0;
        w0 += c.direction;
        w1 -= c.direction;
        // The fill whose count just left zero is the one the span enters.
        if (c.fill1 != 0 && opens1 && w1 != 0)
            current = c.fill1;
        if (c.fill0 != 0 && opens0 && w0 != 0)
            current = c.fill0;
        if (current != 0 && m_winding[current] == 0) {
            // Left the current fill without entering another: any fill
            // still open takes over (overlapping lines of two styles).
            current = 0;
            for (uint32_t f = 1; f <= m_max_fill; ++f) {
                if (m_winding[f] != 0) {
                    current = f;
                    break;
                }
            }
        }
        if (current != 0 && current < paints.size() && i + 1 < n)
            add_span(c.x_at, m_edges[m_active[i + 1]].x_at, paints[current]);
    }
    for (std::size_t i : m_active)
        m_winding[m_edges[i].fill0] = m_winding[m_edges[i].fill1] = 0;
}

void Rasterizer::draw_union(Bitmap& target, std::span<const Paint> paints, int first_row, int last_row)
{
    m_winding.assign(m_max_fill + 1, 0);
    std::size_t next = 0;
    for (int py = first_row; py < last_row; ++py) {
        for (int k = 0; k < kSubScanlines; ++k) {
            double const y = py + (k + 0.5) / kSubScanlines;
            while (next < m_edges.size() && m_edges[next].y0 <= y)
                m_active.push_back(next++);
            std::erase_if(m_active, [&](std::size_t i) { return m_edges[i].y1 <= y; });
            sample_line(y, paints);
        }
        composite_row(target, py, true);
    }
}

} // namespace render
