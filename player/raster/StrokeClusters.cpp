// The short cuts of the stroke union (StrokeMethod::Fast): a row's pieces
// grouped into clusters of shared columns, each judged Covered, Steps or
// Sampled, and the steps added without sorting. Why each gives the walk's
// pixels: StrokeUnion.cpp.

#include "player/raster/StrokeRasterizer.h"

#include "player/raster/SampleLines.h"

#include <algorithm>
#include <functional>

namespace raster {

using namespace sample_lines;

// Splits the row's pieces from `begin` on (with the winding `w_left` left
// of them) into clusters of shared columns and decides how each is drawn. A
// cluster whose winding beside it is not the same on every line takes in
// the next one; false when even the rest of the row does not agree (only
// damaged outlines do that): then the row is walked whole.
bool StrokeRasterizer::find_clusters(int row, std::size_t begin, int32_t w_left) {
    m_clusters.clear();
    std::size_t const n = m_pieces.size();
    while (begin < n) {
        int hi = m_pieces[begin].hi;
        std::size_t end = begin;
        auto take_columns = [&] {
            do {
                hi = std::max(hi, m_pieces[end].hi);
                ++end;
            } while (end < n && m_pieces[end].lo <= hi);
        };
        take_columns();
        Cluster c{begin, end, m_pieces[begin].lo, hi, w_left, w_left, ClusterKind::Sampled, 1.0f};
        // Pieces joined by a level edge (dropped: it crosses no sample
        // line) can fall into clusters apart, each with a winding beside it
        // that changes from line to line; together they are whole again.
        while (!judge_cluster(row, c)) {
            if (end == n)
                return false;
            take_columns();
            c = Cluster{begin,  end,    m_pieces[begin].lo,   hi,
                        w_left, w_left, ClusterKind::Sampled, 1.0f};
        }
        m_clusters.push_back(c);
        w_left = c.w_right;
        begin = end;
    }
    return true;
}

// True when the cluster's pieces have the same change and lie end to end
// from the row's top to its bottom (an edge, or a flattened curve crossing
// the row): every sample line crosses exactly one of them.
bool StrokeRasterizer::is_chain(int row, const Cluster& c) const {
    constexpr std::size_t kLongest = 16;
    std::size_t const n = c.end - c.begin;
    if (n > kLongest)
        return false;
    if (n == 1) {
        // The common case: one edge through the whole row.
        UnionPiece const& p = m_pieces[c.begin];
        return p.ya == row && p.yb == row + 1.0;
    }
    // Left uninitialised: only the first n are written and read.
    struct Span {
        double first, second;
    };
    Span spans[kLongest];
    int32_t const delta = m_pieces[c.begin].delta;
    for (std::size_t i = 0; i < n; ++i) {
        UnionPiece const& p = m_pieces[c.begin + i];
        if (p.delta != delta)
            return false;
        spans[i] = Span{p.ya, p.yb};
    }
    insertion_sort(spans, spans + n,
                   [](Span const& a, Span const& b) { return a.first < b.first; });
    if (spans[0].first != row || spans[n - 1].second != row + 1.0)
        return false;
    for (std::size_t i = 1; i < n; ++i)
        if (spans[i].first != spans[i - 1].second)
            return false;
    return true;
}

// Within bands of the row where the same pieces are present (split where
// one starts or ends), the pieces must keep their order from the band's top
// to its bottom, and the winding beside them must take only 0 and one other
// value, or never 0, for the steps to add up to the walk's spans.
bool StrokeRasterizer::judge_cluster(int row, Cluster& c) {
    if (is_chain(row, c)) {
        // One edge, or a chain of them: the winding is w_left on one side
        // and the edge's change more on the other.
        c.w_right = c.w_left + m_pieces[c.begin].delta;
        if (c.w_left != 0 && c.w_right != 0)
            c.kind = ClusterKind::Covered;
        else {
            c.kind = ClusterKind::Steps;
            c.sign = 1.0f / static_cast<float>(c.w_left + c.w_right);
        }
        return true;
    }
    // The row's ends go first and last, so that the sort only has to
    // order the pieces' own ends.
    m_events.clear();
    m_events.push_back(row);
    for (std::size_t i = c.begin; i < c.end; ++i) {
        if (m_pieces[i].ya > row)
            m_events.push_back(m_pieces[i].ya);
        if (m_pieces[i].yb < row + 1.0)
            m_events.push_back(m_pieces[i].yb);
    }
    m_events.push_back(row + 1.0);
    insertion_sort(m_events.data(), m_events.data() + m_events.size(), std::less<double>());
    bool crossing = false, zero = false, mixed = false, first = true;
    int32_t other = 0; // the one winding besides 0, while there is one
    int k = 0;         // the next sample line
    for (std::size_t e = 0; e + 1 < m_events.size(); ++e) {
        double const top = m_events[e], bottom = m_events[e + 1];
        if (k >= kLines || !(line_y(row, k) < bottom))
            continue; // no sample line in this band
        while (k < kLines && line_y(row, k) < bottom)
            ++k;
        if (crossing) {
            // Already to be walked: only the winding right of the cluster
            // is left to check, and that needs no order.
            int32_t w = c.w_left;
            for (std::size_t i = c.begin; i < c.end; ++i)
                if (m_pieces[i].ya <= top && m_pieces[i].yb >= bottom)
                    w += m_pieces[i].delta;
            if (w != c.w_right)
                return false;
            continue;
        }
        m_band.clear();
        for (std::size_t i = c.begin; i < c.end; ++i) {
            UnionPiece const& p = m_pieces[i];
            if (p.ya <= top && p.yb >= bottom)
                m_band.push_back(
                    {p.x0 + (top - p.y0) * p.dxdy, p.x0 + (bottom - p.y0) * p.dxdy, p.delta});
        }
        insertion_sort(m_band.data(), m_band.data() + m_band.size(),
                       [](BandPiece const& a, BandPiece const& b) {
                           return a.top < b.top || (a.top == b.top && a.bottom < b.bottom);
                       });
        int32_t w = c.w_left;
        auto note = [&](int32_t v) {
            if (v == 0)
                zero = true;
            else if (other == 0)
                other = v;
            else
                mixed = mixed || v != other;
        };
        note(w);
        for (std::size_t i = 0; i < m_band.size(); ++i) {
            crossing = crossing || (i > 0 && m_band[i].bottom < m_band[i - 1].bottom);
            w += m_band[i].delta;
            note(w);
        }
        if (first)
            c.w_right = w;
        else if (w != c.w_right)
            return false;
        first = false;
    }
    if (crossing)
        c.kind = ClusterKind::Sampled;
    else if (!zero)
        c.kind = ClusterKind::Covered;
    else if (!mixed) {
        // Each piece takes the winding between 0 and `other`: a step of one.
        c.kind = ClusterKind::Steps;
        c.sign = other != 0 ? 1.0f / static_cast<float>(other) : 1.0f;
    }
    return true;
}

// The sample lines a piece crosses: those with ya <= y < yb.
std::pair<int, int> StrokeRasterizer::lines_of(const UnionPiece& p, int row) {
    auto first_at_or_below = [row](double y) {
        int k = std::clamp(ceil_int((y - row) * kLines - 0.5), 0, kLines);
        while (k < kLines && line_y(row, k) < y)
            ++k;
        while (k > 0 && line_y(row, k - 1) >= y)
            --k;
        return k;
    };
    return {first_at_or_below(p.ya), first_at_or_below(p.yb)};
}

// A piece whose cluster's winding is only 0 and one other value: on every
// sample line it opens or closes coverage at its own crossing, which is
// what the walk's spans add up to.
void StrokeRasterizer::add_steps(const UnionPiece& p, int row, float weight) {
    auto const [k0, k1] = lines_of(p, row);
    add_line_steps(p.x0, p.y0, p.dxdy, row, k0, k1, weight, m_cover.data(), m_cover_used);
}

} // namespace raster
