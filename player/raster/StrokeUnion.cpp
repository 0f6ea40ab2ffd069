// Strokes (draw_union): the union of their outlines, one pixel row at a
// time.
//
// The stroker (Stroker.cpp) turns each line into one closed outline (two
// for a closed line), all wound the same way. Outlines overlap where lines
// meet or cross, and one folds over itself where the line crosses itself
// or bends tighter than its width, so adding their areas as fills do would
// count every overlap twice (a dark knot where two lines of a translucent
// style meet). A stroke is the union of its outlines: the points whose
// winding number is not 0.
//
// The plain method samples each pixel row on kSubScanlines lines. On each
// line the crossings of the edges are sorted by x and walked from the left
// with a winding count; where the count is not 0 the line is covered, from
// crossing to crossing, with exact ends. A span adds 1/16 of the part of
// each pixel it covers, as differences along the row (its head and tail
// split over their pixels) that the prefix sum turns back into coverage
// when the row is drawn (CoverageRow.h):
//
//   x:          4     5     6     7     8     9     10
//               |     |     |     |     |     |     |
//   line k:        a        b           c        d        crossings, sorted
//   winding:    0  |   1    |     2     |   1    |  0
//   covered:       [=============================]        one span, a to d
//
// The overlap from b to c is covered once, as the union asks. Vertically
// 16 samples a pixel, horizontally exact: finer than 4 x 4 supersampling.
//
// Sorting every line is what costs, and most of a row does not need it.
// With StrokeMethod::Fast (the default) the row's pieces, ordered by
// column, are grouped into clusters that share no pixel column with each
// other. Between two clusters the winding is the same on every line (a
// cluster after which it is not takes in the next one), so each cluster
// can be drawn by itself (StrokeClusters.cpp), one of three ways:
//
//   columns:   0   1   2   3   4   5   6   7   8   9  10
//   pieces:      /           /               \   /
//                                              X
//                                            /   \   (two edges cross)
//   clusters:   [a]         [b]            [   c   ]
//   winding:  0  |  1        |  2            ...      0
//
//   a: Steps (0 on one side, 1 on the other); b: Covered (a second
//   outline starts inside the first: 1 and 2, never 0); c: Sampled (its
//   edges close the two outlines, 2 to 1 to 0, so only the second on each
//   line ends the span, and as they cross, which is second changes from
//   line to line).
//
// - Covered: the winding beside and inside the cluster is never 0 (the
//   edges of one outline inside another). The walk would cover every line
//   across it, as the line was covered left of it, so it adds nothing: the
//   running sum carries the coverage through.
// - Steps: the pieces do not cross inside the row and the winding takes
//   only 0 and one other value. Then on every line each piece opens or
//   closes the span it bounds, so each piece adds +-1/16 at its own
//   crossing of each line, unsorted: the same span ends the walk finds. A
//   lone edge through the row, or a chain of them end to end, is known to
//   be such without looking further. When all of a piece's crossings fall
//   in one column, their shares are added at once from the mean crossing,
//   the middle of the first and last (a straight piece crosses the lines
//   at even steps).
// - Sampled: the rest is walked line by line as the plain method walks,
//   within the cluster's columns only; the coverage that comes in from the
//   left is taken off at its first column and put back after its last.
//
// The covered spans are the same either way. The fast paths add them in
// other groupings (a step instead of a span's two ends, one sum for a
// column), so a pixel's float sum can differ in its last bits and its byte
// by one level; tests/player/render/StrokeMethodTests.cpp holds every stroke
// fixture and the game's screens to that. StrokeMethod::Plain forces the
// walk over whole rows, for that test and for finding a fault in a fast
// path.

#include "player/raster/StrokeRasterizer.h"

#include "player/raster/CoverageRow.h"
#include "player/raster/SampleLines.h"

#include <algorithm>
#include <cmath>

namespace raster {

using namespace sample_lines;

void StrokeRasterizer::add_cover(int column, float value) {
    int const at = std::clamp(column, m_pass.clip_xmin, m_pass.clip_xmax + 1);
    m_cover[at] += value;
    m_cover_used.min = std::min(m_cover_used.min, at);
    m_cover_used.max = std::max(m_cover_used.max, at);
}

// One sample line's span from x0 to x1, exact at both ends, as coverage
// differences: the prefix sum along the row gives each pixel its share.
void StrokeRasterizer::add_span(float x0, float x1) {
    x0 = std::clamp(x0, static_cast<float>(m_pass.clip_xmin), static_cast<float>(m_pass.clip_xmax));
    x1 = std::clamp(x1, static_cast<float>(m_pass.clip_xmin), static_cast<float>(m_pass.clip_xmax));
    if (!(x1 > x0))
        return;
    int const ia = static_cast<int>(x0);
    int const ib = std::min(static_cast<int>(x1), m_pass.width);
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

void StrokeRasterizer::gather_pieces(int row) {
    m_pieces.clear();
    m_idle.clear();
    double const top = row, bottom = row + 1.0;
    for (std::size_t i : m_active) {
        RowEdge const& e = m_pass.edges[i];
        int32_t const delta = e.winding;
        double const ya = std::max(e.y0, top), yb = std::min(e.y1, bottom);
        if (delta == 0 || !(yb > ya)) {
            m_idle.push_back(i);
            continue;
        }
        double const xa = e.x0 + (ya - e.y0) * e.dxdy, xb = e.x0 + (yb - e.y0) * e.dxdy;
        int const lo = floor_int(std::min(xa, xb));
        int const hi = floor_int(std::max(xa, xb));
        m_pieces.push_back(
            {e.x0, e.y0, e.dxdy, ya, yb, xa, xb, lo, hi, delta, static_cast<uint32_t>(i)});
    }
    // Ordered by column, and so that pieces of the same line lie together;
    // the edge's index decides the rest, so that the order (and with it
    // the order of the sums) does not depend on the rows drawn before.
    insertion_sort(m_pieces.data(), m_pieces.data() + m_pieces.size(),
                   [](UnionPiece const& a, UnionPiece const& b) {
                       if (a.lo != b.lo)
                           return a.lo < b.lo;
                       if (a.top != b.top)
                           return a.top < b.top;
                       if (a.ya != b.ya)
                           return a.ya < b.ya;
                       if (a.dxdy != b.dxdy)
                           return a.dxdy < b.dxdy;
                       if (a.yb != b.yb)
                           return a.yb < b.yb;
                       if (a.x0 != b.x0)
                           return a.x0 < b.x0;
                       if (a.y0 != b.y0)
                           return a.y0 < b.y0;
                       return a.edge < b.edge;
                   });
    // The next row's pieces come in this order, so their sort has little
    // to do.
    m_active.clear();
    for (UnionPiece const& p : m_pieces)
        m_active.push_back(p.edge);
    m_active.insert(m_active.end(), m_idle.begin(), m_idle.end());
    // An outline drawn twice over (a shape's edges listed once with their
    // fill and once more) gives pieces on the same line: they cross every
    // sample line together, so they are one piece of their summed change,
    // and none where they cancel (there and back along one line). The walk
    // would find them at the same x and add nothing between them either.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        UnionPiece const& p = m_pieces[i];
        if (kept > 0) {
            UnionPiece& q = m_pieces[kept - 1];
            if (q.lo == p.lo && q.top == p.top && q.ya == p.ya && q.yb == p.yb &&
                q.dxdy == p.dxdy && q.x0 == p.x0 && q.y0 == p.y0) {
                q.delta += p.delta;
                if (q.delta == 0)
                    --kept;
                continue;
            }
        }
        if (kept != i)
            m_pieces[kept] = p;
        ++kept;
    }
    m_pieces.resize(kept);
}

// The walk of one cluster, line by line: spans where the winding is not
// zero, from the cluster's first column to past its last. The coverage
// that reaches the cluster from the left is taken off at its start and
// what leaves it is put back at its end, so clusters drawn either way add.
// With SpanEnds::Open the cluster is the whole row (the plain method).
void StrokeRasterizer::sample_pieces(int row, const Cluster& c, SpanEnds ends) {
    float const start = static_cast<float>(c.lo), finish = static_cast<float>(c.hi + 1);
    for (int k = 0; k < kLines; ++k) {
        double const y = line_y(row, k);
        m_crossings.clear();
        for (std::size_t i = c.begin; i < c.end; ++i) {
            UnionPiece const& p = m_pieces[i];
            if (p.ya <= y && y < p.yb)
                m_crossings.push_back({static_cast<float>(p.x0 + (y - p.y0) * p.dxdy), p.delta});
        }
        insertion_sort(m_crossings.data(), m_crossings.data() + m_crossings.size(),
                       [](Crossing const& a, Crossing const& b) { return a.x < b.x; });
        // One span from where the winding leaves 0 to where it comes back:
        // the crossings between (an overlap, 1 to 2 and back) end nothing.
        int32_t w = c.w_left;
        float from = start;
        for (Crossing const& crossing : m_crossings) {
            int32_t const next = w + crossing.delta;
            if (w == 0 && next != 0)
                from = crossing.x;
            else if (w != 0 && next == 0)
                add_span(from, crossing.x);
            w = next;
        }
        // Walking a whole row, what is still open runs on to the clip's
        // side (edges right of it were dropped).
        if (w != 0)
            add_span(from,
                     ends == SpanEnds::Closed ? finish : static_cast<float>(m_pass.clip_xmax));
    }
    if (ends == SpanEnds::Closed) {
        add_cover(c.lo, c.w_left != 0 ? -1.0f : 0.0f);
        add_cover(c.hi + 1, c.w_right != 0 ? 1.0f : 0.0f);
    }
}

void StrokeRasterizer::sample_row(int row) {
    if (m_pieces.empty())
        return;
    Cluster const whole{
        0,   m_pieces.size(), m_pieces.front().lo, m_pieces.front().lo, 0, 0, ClusterKind::Sampled,
        1.0f};
    sample_pieces(row, whole, SpanEnds::Open);
}

void StrokeRasterizer::enter_row(int row, std::size_t& next) {
    while (next < m_pass.order.size() && m_pass.edges[m_pass.order[next]].row <= row)
        m_active.push_back(m_pass.order[next++]);
    std::erase_if(m_active, [&](std::size_t i) { return m_pass.edges[i].y1 <= row; });
}

void StrokeRasterizer::draw(const SortedEdges& edges, Bitmap& target, Paint paint,
                            Overlap overlap) {
    m_pass = edges;
    m_active.clear();
    // The coverage row is all zero between passes (each row clears what it
    // used), so it is only reallocated when the size changes.
    std::size_t const row_size = static_cast<std::size_t>(m_pass.width) + 2;
    if (m_cover.size() != row_size)
        m_cover.assign(row_size, 0.0f);
    m_cover_used = {m_pass.width + 1, -1};
    if (overlap == Overlap::None && m_method == StrokeMethod::Fast)
        step_rows(target, paint);
    else
        union_rows(target, paint);
}

void StrokeRasterizer::union_rows(Bitmap& target, Paint paint) {
    std::size_t next = 0;
    for (int py = m_pass.first_row; py < m_pass.last_row; ++py) {
        enter_row(py, next);
        gather_pieces(py);
        if (m_method == StrokeMethod::Fast && draw_fast(target, py, paint))
            continue;
        // A row whose clusters do not agree on the winding between them
        // (only damaged outlines do that) is walked whole as well.
        sample_row(py);
        composite_cover_row(target, py, paint);
    }
}

// One edge's steps in rows `band` to `band_end` (excluded) of the band's
// coverage rows. Sample line s of the picture lies at (2s + 1) / 32 (line
// s % 16 of row s / 16), so the lines an edge crosses are a run
// of whole numbers, and those in a row are where that run meets the row's
// sixteen: the lines add_steps finds for the edge's piece in that row.
[[gnu::always_inline]] inline void StrokeRasterizer::add_edge_steps(const RowEdge& e, int band,
                                                                    int band_end) {
    auto first_line_from = [](double y) {
        // The first line at or below y: the least s with s >= 16y - 1/2.
        // Both steps are exact for rows that fit the picture, and so are
        // the line numbers as ints.
        return ceil_int(y * kLines - 0.5);
    };
    int const s0 = first_line_from(e.y0), s1 = first_line_from(e.y1);
    if (s0 >= s1)
        return;
    int const top = std::max(band, s0 / kLines);
    int const bottom = std::min(band_end - 1, (s1 - 1) / kLines);
    std::size_t const stride = static_cast<std::size_t>(m_pass.width) + 2;
    float const weight = static_cast<float>(e.winding);
    for (int row = top; row <= bottom; ++row) {
        int const row_line = row * kLines;
        int const k0 = std::max(s0, row_line) - row_line;
        int const k1 = std::min(s1, row_line + kLines) - row_line;
        std::size_t const at = static_cast<std::size_t>(row - band);
        add_line_steps(e.x0, e.y0, e.dxdy, row, k0, k1, weight, m_band_cover.data() + at * stride,
                       m_band_used[at]);
    }
}

// Edges that bound a region of winding 0 or 1 and never cross: on every
// sample line each one opens or closes the covered span at its own
// crossing, so every piece is a step, as in a cluster of Steps, and
// nothing needs sorting or judging. So they are taken edge by edge rather
// than row by row: each adds its steps to every row it crosses in a band
// of rows, whose coverage rows are kept until the band is drawn. A band
// holds at most kBandRows rows and kBandValues values, so that its rows
// stay in the nearest cache while the band is drawn (16 rows of a
// 1600-pixel picture would be 100 kB).
// A row's sums come in the edges' starting order either way, and each
// row's crossings are found as add_steps finds them, so the pixels are
// those of the row-by-row pass, wherever the bands fall.
void StrokeRasterizer::step_rows(Bitmap& target, Paint paint) {
    int const first_row = m_pass.first_row, last_row = m_pass.last_row;
    std::size_t const stride = static_cast<std::size_t>(m_pass.width) + 2;
    int const band_rows =
        static_cast<int>(std::clamp<std::size_t>(kBandValues / stride, 1, kBandRows));
    if (m_band_cover.size() < static_cast<std::size_t>(band_rows) * stride)
        m_band_cover.resize(static_cast<std::size_t>(band_rows) * stride,
                            0.0f); // cleared as each row is drawn
    std::size_t next = 0;
    m_active.clear();
    for (int band = first_row; band < last_row; band += band_rows) {
        int const band_end = std::min(band + band_rows, last_row);
        m_band_used.assign(static_cast<std::size_t>(band_end - band), Range{m_pass.width + 1, -1});
        while (next < m_pass.order.size() && m_pass.edges[m_pass.order[next]].row < band_end)
            m_active.push_back(m_pass.order[next++]);
        std::size_t kept = 0;
        for (std::size_t i : m_active) {
            RowEdge const& e = m_pass.edges[i];
            if (e.y1 <= band)
                continue;
            if (e.winding != 0)
                add_edge_steps(e, band, band_end);
            if (e.y1 > band_end)
                m_active[kept++] = i;
        }
        m_active.resize(kept);
        for (int py = band; py < band_end; ++py) {
            std::size_t const at = static_cast<std::size_t>(py - band);
            composite_cover(target, py, paint, m_band_cover.data() + at * stride, m_band_used[at]);
        }
    }
}

bool StrokeRasterizer::draw_fast(Bitmap& target, int row, Paint paint) {
    // With a frame clip only the clusters from the last start before it
    // are found, and only those that reach it drawn (StrokeWindow.cpp).
    RowStart const start = window_start(row);
    if (!find_clusters(row, start.piece, start.winding))
        return false;
    draw_window(target, row, start.winding, paint);
    return true;
}

void StrokeRasterizer::composite_cover_row(Bitmap& target, int y, Paint paint) {
    composite_cover(target, y, paint, m_cover.data(), m_cover_used);
}

void StrokeRasterizer::composite_cover(Bitmap& target, int y, Paint paint, float* cover,
                                       Range& used) {
    if (used.max < used.min)
        return;
    int const last = std::min(used.max, m_pass.width + 1);
    int const begin = std::max(used.min, m_pass.paint_xmin);
    int const end = m_pass.paint_xmax - 1;
    paint_coverage_row<CoverageSign::Positive>(target.row(y), cover, used.min, last, begin, end,
                                               paint);
    used = {m_pass.width + 1, -1};
}

} // namespace raster
