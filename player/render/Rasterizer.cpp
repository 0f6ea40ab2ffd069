/*
 * Fills areas bounded by edges with antialiasing, by sampling several horizontal lines in each
 * pixel row. The order of calls is begin, optionally set_clip, then edges or polygons, then draw,
 * which uses up the edges. For each sampling line the crossings are sorted and winding counts per
 * fill decide which paint covers each stretch. The stretches are gathered as differences in one
 * row buffer, which draw_row sums from left to right and blends into the bitmap.
 */
#include "player/render/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The share of one sampling line in a pixel's coverage, so that a pixel covered on all its lines
// adds up to 1.
constexpr float kWeight = 1.0f / Rasterizer::kSubScanlines;

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Rounds to nearest; `v` must lie in 0 to 1, which the clamping in draw_row sees to.
uint8_t to_byte(float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); }

} // namespace

Paint paint_of(swf::Rgba color)
{
    // Colour is premultiplied, as the blending in draw_row expects: full red at alpha 51 becomes r
    // = 0.2, a = 0.2.
    float const a = color.a / 255.0f;
    return {color.r / 255.0f * a, color.g / 255.0f * a, color.b / 255.0f * a, a};
}

void Rasterizer::begin(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_edges.clear();
    m_max_fill = 0;
    // The row of differences is all zero between draws (draw_row clears
    // what it used), so it is only reallocated when the size changes.
    std::size_t const row_size = static_cast<std::size_t>(m_width + 2) * 4;
    if (m_row.size() != row_size)
        m_row.assign(row_size, 0.0f);
    // A minimum above the maximum marks the row as untouched.
    m_touched_min = m_width + 1;
    m_touched_max = -1;
    m_clip_xmin = m_clip_ymin = 0;
    m_clip_xmax = m_width;
    m_clip_ymax = m_height;
}

// Rounds outward to whole pixels, so 2.3 to 7.1 becomes 2 to 8 on a wide enough target. Values are
// clamped before the cast to keep them in int's range, and the upper side never falls below the
// lower, so an inverted box clips everything. Call it after begin, which resets the clip.
void Rasterizer::set_clip(double xmin, double ymin, double xmax, double ymax)
{
    auto inside = [](double v, int high) {
        if (std::isnan(v))
            return 0;
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(high)));
    };
    m_clip_xmin = inside(std::floor(xmin), m_width);
    m_clip_ymin = inside(std::floor(ymin), m_height);
    m_clip_xmax = std::max(m_clip_xmin, inside(std::ceil(xmax), m_width));
    m_clip_ymax = std::max(m_clip_ymin, inside(std::ceil(ymax), m_height));
}

void Rasterizer::add_edge(Point from, Point to, uint32_t fill0, uint32_t fill1)
{
    // Style indices come from counted arrays; one past any real count is
    // damage, and must not size the winding table.
    if (fill0 > kMaxFill)
        fill0 = 0;
    if (fill1 > kMaxFill)
        fill1 = 0;
    // Equal fills bound nothing, and a horizontal edge is never crossed by a sampling line and
    // would divide by zero in the slope below.
    if (fill0 == fill1 || from.y == to.y || !finite(from) || !finite(to))
        return;
    // Edges are stored from top to bottom; the direction remembers which way the edge ran, so the
    // fills need not be swapped with the points.
    int32_t direction = 1;
    if (from.y > to.y) {
        std::swap(from, to);
        direction = -1;
    }
    // Above, below or right of the target the edge cannot change a pixel
    // (spans run left to right, so an edge past the right side only closes
    // spans that are clipped anyway). Left of it, it still opens spans.
    if (to.y <= 0 || from.y >= m_height || std::min(from.x, to.x) >= m_width)
        return;
    m_edges.push_back({from.x, from.y, to.x, to.y, (to.x - from.x) / (to.y - from.y), fill0, fill1, direction});
    // draw sizes the winding table by this, so it must cover every stored fill index.
    m_max_fill = std::max({m_max_fill, fill0, fill1});
}

void Rasterizer::add_polygon(std::span<const Point> points, uint32_t fill)
{
    if (points.size() < 3)
        return;
    // Orient every polygon the same way so that overlaps add up instead of
    // cancelling: the union of pieces is what a stroke needs.
    double area = 0;
    // Sums twice the signed area; only its sign matters. The points (0,0), (4,0), (0,4) give 16
    // and are kept as they run, while the reverse order gives -16 and has each edge turned round.
    // The modulo joins the last point to the first.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point const a = points[i], b = points[(i + 1) % points.size()];
        area += a.x * b.y - b.x * a.y;
    }
    bool const reversed = area < 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point const a = points[i], b = points[(i + 1) % points.size()];
        if (reversed)
            add_edge(b, a, 0, fill);
        else
            add_edge(a, b, 0, fill);
    }
}

void Rasterizer::add_span(float x0, float x1, const Paint& paint)
{
    x0 = std::clamp(x0, static_cast<float>(m_clip_xmin), static_cast<float>(m_clip_xmax));
    x1 = std::clamp(x1, static_cast<float>(m_clip_xmin), static_cast<float>(m_clip_xmax));
    // Written this way round so that NaN is refused too, along with spans the clip has emptied.
    if (!(x1 > x0))
        return;
    int const ia = static_cast<int>(x0);
    int const ib = std::min(static_cast<int>(x1), m_width);
    float const c[4] = {paint.r * kWeight, paint.g * kWeight, paint.b * kWeight, paint.a * kWeight};
    float* const row = m_row.data();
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
    m_touched_min = std::min(m_touched_min, ia);
    m_touched_max = std::max(m_touched_max, ib + 1);
}

void Rasterizer::sample_line(double y, std::span<const Paint> paints)
{
    m_crossings.clear();
    for (std::size_t i : m_active) {
        RowEdge const& e = m_edges[i];
        // The top end counts and the bottom end does not, so where two edges meet one below the
        // other, a line through the shared point crosses just one.
        if (y < e.y0 || y >= e.y1)
            continue;
        m_crossings.push_back({static_cast<float>(e.x0 + (y - e.y0) * e.dxdy), e.fill0, e.fill1, e.direction});
    }
    if (m_crossings.size() < 2) {
        m_crossings.clear();
        return;
    }
    std::sort(m_crossings.begin(), m_crossings.end(), [](Crossing const& a, Crossing const& b) { return a.x < b.x; });

    uint32_t current = 0;
    std::size_t const n = m_crossings.size();
    for (std::size_t i = 0; i < n; ++i) {
        Crossing const& c = m_crossings[i];
        // The two counts are always different entries, as add_edge drops edges with equal fills.
        // For two overlapping polygons of one fill, the count may run -1, -2, -1, 0 across the
        // line, so the fill stays open until the last edge.
        int32_t& w0 = m_winding[c.fill0];
        int32_t& w1 = m_winding[c.fill1];
        // Noted before the counts change, to tell a fill being entered from one merely overlapping
        // itself.
        bool const opens0 = w0 == 0, opens1 = w1 == 0;
        w0 += c.direction;
        w1 -= c.direction;
        // The fill whose count just left zero is the one the span enters.
        if (c.fill1 != 0 && opens1 && w1 != 0)
            current = c.fill1;
        if (c.fill0 != 0 && opens0 && w0 != 0)
            current = c.fill0;
        if (current != 0 && m_winding[current] == 0) {
            // Left the current fill without entering another: fall back to
            // any fill still open (overlapping regions of damaged shapes).
            current = 0;
            for (uint32_t f = 1; f <= m_max_fill; ++f) {
                if (m_winding[f] != 0) {
                    current = f;
                    break;
                }
            }
        }
        // Fill 0 and fills without a paint leave a gap, and the last crossing has no neighbour to
        // run to.
        if (current != 0 && current < paints.size() && i + 1 < n)
            add_span(c.x, m_crossings[i + 1].x, paints[current]);
    }
    // Clears just the entries used, which is cheaper than the whole table and keeps an unclosed
    // fill from leaking into the next sampling line.
    for (Crossing const& c : m_crossings)
        m_winding[c.fill0] = m_winding[c.fill1] = 0;
}

void Rasterizer::draw_row(Bitmap& target, int y)
{
    if (m_touched_max < m_touched_min)
        return;
    int const end = std::min(m_touched_max, m_width - 1);
    float r = 0, g = 0, b = 0, a = 0;
    float* d = m_row.data() + static_cast<std::size_t>(m_touched_min) * 4;
    Pixel* out = target.row(y) + m_touched_min;
    for (int x = m_touched_min; x <= end; ++x, d += 4, ++out) {
        r += d[0];
        g += d[1];
        b += d[2];
        a += d[3];
        // Cleared while being read, before the skip below, so the buffer is zero again for the
        // next row.
        d[0] = d[1] = d[2] = d[3] = 0;
        // Overlaps and rounding can bring the sum above full coverage.
        float const sa = std::min(a, 1.0f);
        if (sa <= 0.5f / 255.0f)
            continue;
        // Source-over on premultiplied values, with colour held at or below its alpha. Red 0.5 at
        // coverage 0.5 over a stored 101 gives 127.5 + 50.5 = 178.
        float const keep = 1.0f - sa;
        out->r = to_byte(std::clamp(r, 0.0f, sa) + out->r / 255.0f * keep);
        out->g = to_byte(std::clamp(g, 0.0f, sa) + out->g / 255.0f * keep);
        out->b = to_byte(std::clamp(b, 0.0f, sa) + out->b / 255.0f * keep);
        out->a = to_byte(sa + out->a / 255.0f * keep);
    }
    // The differences past the last drawn pixel are cleared too.
    for (int x = end + 1; x <= m_touched_max && x < m_width + 2; ++x)
        std::fill_n(m_row.data() + static_cast<std::size_t>(x) * 4, 4, 0.0f);
    m_touched_min = m_width + 1;
    m_touched_max = -1;
}

void Rasterizer::draw(Bitmap& target, std::span<const Paint> paints)
{
    // The bitmap must have the size given to begin; otherwise nothing is drawn and the edges are
    // dropped all the same.
    if (m_edges.empty() || target.width() != m_width || target.height() != m_height) {
        m_edges.clear();
        return;
    }
    // Sorting by top end lets `next` walk the list once, adding edges as the sampling lines reach
    // them.
    std::sort(m_edges.begin(), m_edges.end(), [](RowEdge const& a, RowEdge const& b) { return a.y0 < b.y0; });
    double top = m_edges.front().y0, bottom = m_edges.front().y1;
    for (RowEdge const& e : m_edges)
        bottom = std::max(bottom, e.y1);
    // The limits applied before each cast keep far-off coordinates within int; the clip then
    // narrows the rows to the target.
    int const first_row = std::max(m_clip_ymin, static_cast<int>(std::max(-1.0, std::floor(top))));
    int const last_row = std::min(m_clip_ymax, static_cast<int>(std::min(1.0e9, std::ceil(bottom))));
    m_winding.assign(m_max_fill + 1, 0);
    m_active.clear();

    std::size_t next = 0;
    for (int py = first_row; py < last_row; ++py) {
        for (int k = 0; k < kSubScanlines; ++k) {
            // Samples at the middle of each slice: with four slices, row 10 would be sampled at
            // 10.125, 10.375, 10.625 and 10.875.
            double const y = py + (k + 0.5) / kSubScanlines;
            while (next < m_edges.size() && m_edges[next].y0 <= y)
                m_active.push_back(next++);
            // Runs after the additions, so an edge that lies wholly between two sampling lines is
            // added and removed at once.
            std::erase_if(m_active, [&](std::size_t i) { return m_edges[i].y1 <= y; });
            sample_line(y, paints);
        }
        draw_row(target, py);
    }
    m_edges.clear();
}

} // namespace render
