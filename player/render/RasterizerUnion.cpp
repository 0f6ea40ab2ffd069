// draw_union(): sampled lines with a winding count, for strokes whose
// outlines overlap themselves, done line by line only where edges meet.
// See Rasterizer.h.

#include "player/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace render {

namespace {

constexpr int kLines = Rasterizer::kSubScanlines;
constexpr float kWeight = 1.0f / kLines;

double line_y(int row, int k) {
    return row + (k + 0.5) / kLines;
}

// Floor and ceiling of values that fit an int (edges lie within a pixel of
// the clip), without the library's calls.
int floor_int(double v) {
    int const i = static_cast<int>(v);
    return static_cast<double>(i) > v ? i - 1 : i;
}
int ceil_int(double v) {
    int const i = static_cast<int>(v);
    return static_cast<double>(i) < v ? i + 1 : i;
}

template <typename T, typename Less> void insertion_sort(T* first, T* last, Less less) {
    // The lists are short and nearly sorted from the row or line before.
    // An empty list may come as two null pointers: nothing to step over.
    if (first == last)
        return;
    for (T* i = first + 1; i < last; ++i) {
        T const moving = *i;
        T* j = i;
        while (j > first && less(moving, *(j - 1))) {
            *j = *(j - 1);
            --j;
        }
        *j = moving;
    }
}

} // namespace

void Rasterizer::add_cover(int column, float value) {
    int const at = std::clamp(column, m_clip_xmin, m_clip_xmax + 1);
    m_cover[at] += value;
    m_cover_used.min = std::min(m_cover_used.min, at);
    m_cover_used.max = std::max(m_cover_used.max, at);
}

// One sample line's span from x0 to x1, exact at both ends, as coverage
// differences: the prefix sum along the row gives each pixel its share.
void Rasterizer::add_span(float x0, float x1) {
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

void Rasterizer::gather_pieces(int row) {
    m_pieces.clear();
    m_idle.clear();
    double const top = row, bottom = row + 1.0;
    for (std::size_t i : m_active) {
        RowEdge const& e = m_edges[i];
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
    // and none where they cancel (there and back along one line).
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

// Splits the row's pieces into clusters of shared columns and decides how
// each is drawn. A cluster whose winding beside it is not the same on every
// line takes in the next one; false when even the rest of the row does not
// agree (only damaged outlines do that): then the row is walked whole.
bool Rasterizer::find_clusters(int row) {
    m_clusters.clear();
    int32_t w_left = 0;
    std::size_t const n = m_pieces.size();
    for (std::size_t begin = 0; begin < n;) {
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
bool Rasterizer::is_chain(int row, const Cluster& c) const {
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
bool Rasterizer::judge_cluster(int row, Cluster& c) {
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
std::pair<int, int> Rasterizer::lines_of(const UnionPiece& p, int row) {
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
void Rasterizer::add_steps(const UnionPiece& p, int row, float weight) {
    auto const [k0, k1] = lines_of(p, row);
    if (k0 >= k1)
        return;
    float const lo = static_cast<float>(m_clip_xmin), hi = static_cast<float>(m_clip_xmax);
    float const v = weight * kWeight;
    double const x_first = p.x0 + (line_y(row, k0) - p.y0) * p.dxdy;
    float const first = static_cast<float>(x_first);
    float const last = static_cast<float>(p.x0 + (line_y(row, k1 - 1) - p.y0) * p.dxdy);
    float* const cover = m_cover.data();
    int const column = static_cast<int>(std::clamp(first, lo, hi));
    int const last_column = static_cast<int>(std::clamp(last, lo, hi));
    m_cover_used.min = std::min({m_cover_used.min, column, last_column});
    m_cover_used.max = std::max({m_cover_used.max, column + 1, last_column + 1});
    if (first > lo && first < hi && last > lo && last < hi && last_column == column) {
        // All its lines cross one column: their sum is that of the middle.
        float const middle = 0.5f * (first + last) - static_cast<float>(column);
        float const inside = std::clamp(middle, 0.0f, 1.0f);
        float const total = v * static_cast<float>(k1 - k0);
        cover[column] += total * (1 - inside);
        cover[column + 1] += total * inside;
        return;
    }
    float const step = static_cast<float>(p.dxdy / kLines);
    for (int k = 0; k < k1 - k0; ++k) {
        float const x = std::clamp(first + static_cast<float>(k) * step, lo, hi);
        int const ix = static_cast<int>(x);
        float const right = v * (x - static_cast<float>(ix));
        cover[ix] += v - right;
        cover[ix + 1] += right;
    }
}

// The walk of one cluster, line by line: spans where the winding is not
// zero, from the cluster's first column to past its last. The coverage
// that reaches the cluster from the left is taken off at its start and
// what leaves it is put back at its end, so clusters drawn either way add.
void Rasterizer::sample_pieces(int row, const Cluster& c, SpanEnds ends) {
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
        int32_t w = c.w_left;
        float from = start;
        for (Crossing const& crossing : m_crossings) {
            if (w != 0)
                add_span(from, crossing.x);
            w += crossing.delta;
            from = crossing.x;
        }
        // Walking a whole row, what is still open runs on to the clip's
        // side (edges right of it were dropped).
        if (w != 0)
            add_span(from, ends == SpanEnds::Closed ? finish : static_cast<float>(m_clip_xmax));
    }
    if (ends == SpanEnds::Closed) {
        add_cover(c.lo, c.w_left != 0 ? -1.0f : 0.0f);
        add_cover(c.hi + 1, c.w_right != 0 ? 1.0f : 0.0f);
    }
}

void Rasterizer::union_rows(Bitmap& target, Paint paint, int first_row, int last_row) {
    std::size_t next = 0;
    for (int py = first_row; py < last_row; ++py) {
        while (next < m_order.size() && m_edges[m_order[next]].row <= py)
            m_active.push_back(m_order[next++]);
        std::erase_if(m_active, [&](std::size_t i) { return m_edges[i].y1 <= py; });
        gather_pieces(py);
        if (find_clusters(py)) {
            for (Cluster const& c : m_clusters) {
                if (c.kind == ClusterKind::Steps) {
                    for (std::size_t i = c.begin; i < c.end; ++i)
                        add_steps(m_pieces[i], py, c.sign * static_cast<float>(m_pieces[i].delta));
                } else if (c.kind == ClusterKind::Sampled) {
                    sample_pieces(py, c, SpanEnds::Closed);
                }
            }
        } else if (!m_pieces.empty()) {
            Cluster const whole{0,
                                m_pieces.size(),
                                m_pieces.front().lo,
                                m_pieces.front().lo,
                                0,
                                0,
                                ClusterKind::Sampled,
                                1.0f};
            sample_pieces(py, whole, SpanEnds::Open);
        }
        composite_cover_row(target, py, paint);
    }
}

} // namespace render
