#include "player/raster/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace raster {

Paint paint_of(swf::Rgba color) {
    float const a = color.a / 255.0f;
    return {color.r / 255.0f * a, color.g / 255.0f * a, color.b / 255.0f * a, a};
}

void Rasterizer::begin(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    forget_edges();
    // The coverage row and the touched columns are all zero between passes
    // (each row clears what it used), so they are only reallocated when the
    // size changes.
    std::size_t const row_size = static_cast<std::size_t>(m_width) + 2;
    if (m_cover.size() != row_size)
        m_cover.assign(row_size, 0.0f);
    if (m_touched.size() != (row_size + 63) / 64)
        m_touched.assign((row_size + 63) / 64, 0);
    if (m_column_slots.size() != row_size)
        m_column_slots.assign(row_size, 0);
    m_cover_used = {m_width + 1, -1};
    m_row_used = {m_width + 1, -1};
    m_clip_xmin = m_clip_ymin = 0;
    m_clip_xmax = m_width;
    m_clip_ymax = m_height;
    update_paint_columns();
}

void Rasterizer::update_paint_columns() {
    m_paint_xmin = std::max(m_clip_xmin, m_frame.xmin);
    m_paint_xmax = std::min(m_clip_xmax, m_frame.xmax);
}

void Rasterizer::set_clip(double xmin, double ymin, double xmax, double ymax) {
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

bool Rasterizer::prepare(const Bitmap& target, int& first_row, int& last_row) {
    if (m_edges.empty() || target.width() != m_width || target.height() != m_height) {
        forget_edges();
        return false;
    }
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
    first_row = std::max({m_clip_ymin, base, m_frame.ymin});
    last_row = std::min({m_clip_ymax, static_cast<int>(std::ceil(m_bottom)), m_frame.ymax});
    m_active.clear();
    if (first_row >= last_row || m_paint_xmin >= m_paint_xmax) {
        forget_edges();
        return false;
    }
    return true;
}

void Rasterizer::draw(Bitmap& target, std::span<const Paint> paints) {
    int first_row = 0, last_row = 0;
    if (prepare(target, first_row, last_row))
        draw_area(target, paints, first_row, last_row);
    forget_edges();
}

void Rasterizer::draw_union(Bitmap& target, Paint paint, Overlap overlap) {
    int first_row = 0, last_row = 0;
    if (prepare(target, first_row, last_row)) {
        if (overlap == Overlap::None && m_stroke_method == StrokeMethod::Fast)
            step_rows(target, paint, first_row, last_row);
        else
            union_rows(target, paint, first_row, last_row);
    }
    forget_edges();
}

} // namespace raster
