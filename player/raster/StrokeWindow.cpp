// The short cuts' rows drawn and painted only where they are seen: within
// the paint columns (the clip's, narrowed by a frame clip when a picture
// is redrawn only where it changed).
//
// Between two clusters the winding is the same on every sample line, so
// the coverage there is exactly 0 or exactly 1. Each group of clusters
// (clusters whose columns touch, since a cluster's last differences go to
// the column after it) is therefore painted from that exact coverage on,
// and the columns between groups are painted from the winding alone. A
// pixel then depends only on its own group, never on the float sums of
// the clusters left of it, and the row can start at any cluster that a
// pass over the whole row starts too:
//
//   columns:   0 .. 30        31 .. 40        41 .. 100      101 .. 399
//   groups:    [a] [b]  gap    [c]      gap     [d]    [e]  ...
//   frame clip:                       |<-- 45 .. 120 -->|
//
// A box from column 45 to 120 needs the winding after c, then d and e:
// a, b and c are neither judged nor drawn, and nothing right of the box
// is. A gap starts a cluster of the whole pass when the winding left of it
// is the same on every sample line: the cluster before it then passes its
// judgement (StrokeClusters.cpp) and ends there. Finding that gap takes
// one look at each piece left of the box, for the lines it crosses. The
// clusters right of the box are still found (not drawn): whether the
// row's clusters agree at all is known only at its end.

#include "player/raster/StrokeRasterizer.h"

#include "player/raster/CoverageRow.h"
#include "player/raster/SampleLines.h"

#include <algorithm>
#include <climits>

namespace raster {

using namespace sample_lines;

RowStart StrokeRasterizer::window_start(int row) const {
    // The winding of sample line 0, and from line 1 on its change from the
    // line before; `uneven` counts the changes that are not 0.
    int32_t lines[kLines + 1] = {};
    int uneven = 0;
    auto change = [&](int k, int32_t delta) {
        if (k >= kLines)
            return;
        if (k == 0) {
            lines[0] += delta;
            return;
        }
        bool const was = lines[k] != 0;
        lines[k] += delta;
        uneven += (lines[k] != 0 ? 1 : 0) - (was ? 1 : 0);
    };
    RowStart start{0, 0};
    int reach = INT_MIN; // the last column the pieces so far write to
    for (std::size_t i = 0; i < m_pieces.size() && reach < m_pass.paint_xmin; ++i) {
        UnionPiece const& p = m_pieces[i];
        if (p.lo > reach && uneven == 0)
            start = {i, lines[0]};
        if (p.ya == row && p.yb == row + 1.0) {
            lines[0] += p.delta;
        } else {
            auto const [k0, k1] = lines_of(p, row);
            if (k0 < k1) {
                change(k0, p.delta);
                change(k1, -p.delta);
            }
        }
        reach = std::max(reach, p.hi + 1);
    }
    return start;
}

void StrokeRasterizer::paint_run(Bitmap& target, int y, int from, int to, int32_t winding,
                                 Paint paint) const {
    if (from > to || winding == 0)
        return;
    Pixel* const row = target.row(y);
    if (paint.a >= 1.0f) {
        Pixel const solid{to_byte(paint.r), to_byte(paint.g), to_byte(paint.b), 255};
        fill_pixels(row + from, row + to + 1, solid);
        return;
    }
    for (int x = from; x <= to; ++x)
        blend_covered(row[x], paint.r, paint.g, paint.b, paint.a, 1.0f);
}

void StrokeRasterizer::draw_window(Bitmap& target, int row, int32_t w_left, Paint paint) {
    int const p0 = m_pass.paint_xmin, p1 = m_pass.paint_xmax - 1;
    auto column = [this](int c) { return std::clamp(c, m_pass.clip_xmin, m_pass.clip_xmax + 1); };
    int x = p0; // the next column to paint
    int32_t w = w_left;
    for (std::size_t g = 0; g < m_clusters.size();) {
        std::size_t e = g + 1;
        while (e < m_clusters.size() && m_clusters[e].lo <= m_clusters[e - 1].hi + 1)
            ++e;
        int const first = column(m_clusters[g].lo), last = column(m_clusters[e - 1].hi + 1);
        if (first > p1)
            break;
        paint_run(target, row, x, std::min(first - 1, p1), w, paint);
        if (last >= p0) {
            for (std::size_t i = g; i < e; ++i) {
                Cluster const& c = m_clusters[i];
                if (c.kind == ClusterKind::Steps) {
                    for (std::size_t j = c.begin; j < c.end; ++j)
                        add_steps(m_pieces[j], row, c.sign * static_cast<float>(m_pieces[j].delta));
                } else if (c.kind == ClusterKind::Sampled) {
                    sample_pieces(row, c, SpanEnds::Closed);
                }
                // Covered: the group's running sum carries the coverage.
            }
            paint_coverage_row<CoverageSign::Positive>(target.row(row), m_cover.data(), first, last,
                                                       std::max(first, p0), std::min(last, p1),
                                                       paint, w != 0 ? 1.0f : 0.0f);
        }
        x = std::max(x, last + 1);
        w = m_clusters[e - 1].w_right;
        g = e;
    }
    paint_run(target, row, x, p1, w, paint);
    m_cover_used = {m_pass.width + 1, -1};
}

} // namespace raster
