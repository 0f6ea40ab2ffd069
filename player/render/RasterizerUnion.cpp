// draw_union(): sampled lines with a winding count, for strokes whose
// outlines overlap themselves. See Rasterizer.h.

#include "player/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

constexpr float kWeight = 1.0f / Rasterizer::kSubScanlines;

} // namespace

// One sample line's span from x0 to x1, exact at both ends, as coverage
// differences: the prefix sum along the row gives each pixel its share.
void Rasterizer::add_span(float x0, float x1)
{
    x0 = std::clamp(x0, static_cast<float>(m_clip_xmin), static_cast<float>(m_clip_xmax));
    x1 = std::clamp(x1, static_cast<float>(m_clip_xmin), static_cast<float>(m_clip_xmax));
    if (!(x1 > x0))
        return;
    int const ia = static_cast<int>(x0);
    int const ib = std::min(static_cast<int>(x1), m_width);
    float* const cover = m_cover.data();
    if (ia == ib) {
        float const v = (x1 - x0) * kWeight;
        cover[ia] += v;
        cover[ia + 1] -= v;
    } else {
        float const head = (static_cast<float>(ia + 1) - x0) * kWeight;
        float const tail = (x1 - static_cast<float>(ib)) * kWeight;
        cover[ia] += head;
        cover[ia + 1] += kWeight - head;
        cover[ib] += tail - kWeight;
        cover[ib + 1] -= tail;
    }
    m_cover_used.min = std::min(m_cover_used.min, ia);
    m_cover_used.max = std::max(m_cover_used.max, ib + 1);
}

void Rasterizer::sample_line(double y)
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
    // One winding count for everything: an edge counts for the side that
    // has a fill, as many times as it has fills.
    int32_t winding = 0;
    std::size_t const n = m_active.size();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        RowEdge const& e = m_edges[m_active[i]];
        winding += e.direction * ((e.fill0 != 0 ? 1 : 0) - (e.fill1 != 0 ? 1 : 0));
        if (winding != 0)
            add_span(e.x_at, m_edges[m_active[i + 1]].x_at);
    }
}

void Rasterizer::union_rows(Bitmap& target, Paint paint, int first_row, int last_row)
{
    std::size_t next = 0;
    double expiry = 0; // the first end of an active edge: no removals before it
    for (int py = first_row; py < last_row; ++py) {
        for (int k = 0; k < kSubScanlines; ++k) {
            double const y = py + (k + 0.5) / kSubScanlines;
            bool changed = false;
            while (next < m_edges.size() && m_edges[next].y0 <= y) {
                m_active.push_back(next++);
                changed = true;
            }
            if (changed || y >= expiry) {
                std::erase_if(m_active, [&](std::size_t i) { return m_edges[i].y1 <= y; });
                expiry = 1e300;
                for (std::size_t i : m_active)
                    expiry = std::min(expiry, m_edges[i].y1);
            }
            sample_line(y);
        }
        composite_cover_row(target, py, paint);
    }
}

} // namespace render
