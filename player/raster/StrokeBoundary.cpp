#include "player/raster/StrokeBoundary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace raster {

namespace {

// An outline edge from its top (ya) to its bottom (yb), with the winding
// change crossing it left to right, as the rasterizer counts it.
struct Side {
    double xa, ya, xb, yb, dxdy;
    int32_t delta;
    double x_at(double y) const {
        if (y == ya)
            return xa;
        if (y == yb)
            return xb;
        return xa + (y - ya) * dxdy;
    }
};

// add_edge(from, to, 0, fill): an edge running down changes the winding
// by -1 left to right, one running up by +1.
bool add_side(movie::Point from, movie::Point to, std::vector<Side>& sides) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) ||
        !std::isfinite(to.y))
        return false;
    if (from.y == to.y)
        return true;
    int32_t const delta = from.y < to.y ? -1 : 1;
    if (from.y > to.y)
        std::swap(from, to);
    double const dxdy = (to.x - from.x) / (to.y - from.y);
    if (!std::isfinite(dxdy))
        return true; // too flat to cover anything, as in the rasterizer
    sides.push_back({from.x, from.y, to.x, to.y, dxdy, delta});
    return true;
}

// The edges add_outline gives the rasterizer for these loops.
bool collect_sides(std::span<const std::span<const OutlineLoop>> outlines,
                   std::vector<Side>& sides) {
    for (std::span<const OutlineLoop> loops : outlines) {
        for (OutlineLoop const& loop : loops) {
            std::vector<movie::Point> const& points = loop.points;
            std::size_t const n = points.size();
            // As add_polygon turns a loop to wind like strokes, and add_path
            // takes it as given.
            bool const like_strokes = loop.winding == LoopWinding::LikeStrokes;
            if (like_strokes && n < 3)
                continue;
            bool const reversed = like_strokes && winds_against_strokes(points);
            for (std::size_t i = 0; i < n; ++i) {
                movie::Point const a = points[i], b = points[(i + 1) % n];
                if (!(reversed ? add_side(b, a, sides) : add_side(a, b, sides)))
                    return false;
            }
            if (sides.size() > kBoundaryEdges)
                return false;
        }
    }
    return true;
}

// Every height where a side starts or ends, or two cross; false past the
// work allowed.
bool band_heights(const std::vector<Side>& sides, const std::vector<uint32_t>& by_top,
                  std::size_t& work, std::vector<double>& heights) {
    for (Side const& s : sides) {
        heights.push_back(s.ya);
        heights.push_back(s.yb);
    }
    std::vector<uint32_t> open;
    for (uint32_t i : by_top) {
        Side const& s = sides[i];
        std::erase_if(open, [&](uint32_t j) { return sides[j].yb <= s.ya; });
        work += open.size() + 1;
        if (work > kBoundaryWork)
            return false;
        double const s_left = std::min(s.xa, s.xb), s_right = std::max(s.xa, s.xb);
        for (uint32_t j : open) {
            Side const& t = sides[j];
            if (std::max(t.xa, t.xb) < s_left || std::min(t.xa, t.xb) > s_right)
                continue;
            double const lo = std::max(s.ya, t.ya), hi = std::min(s.yb, t.yb);
            if (!(hi > lo))
                continue;
            double const d_lo = s.x_at(lo) - t.x_at(lo), d_hi = s.x_at(hi) - t.x_at(hi);
            if ((d_lo < 0 && d_hi > 0) || (d_lo > 0 && d_hi < 0)) {
                double const y = lo + (hi - lo) * (d_lo / (d_lo - d_hi));
                if (y > lo && y < hi)
                    heights.push_back(y);
            }
        }
        open.push_back(i);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    return true;
}

struct Kept {
    uint32_t side;
    double ya, yb;
    int32_t weight; // +1 where the union starts, -1 where it ends
};

} // namespace

std::optional<std::vector<BoundaryEdge>>
union_boundary(std::span<const std::span<const OutlineLoop>> loops) {
    std::vector<Side> sides;
    if (!collect_sides(loops, sides))
        return std::nullopt;
    std::vector<uint32_t> by_top(sides.size());
    for (uint32_t i = 0; i < by_top.size(); ++i)
        by_top[i] = i;
    std::sort(by_top.begin(), by_top.end(),
              [&](uint32_t a, uint32_t b) { return sides[a].ya < sides[b].ya; });
    std::size_t work = 0;
    std::vector<double> heights;
    if (!band_heights(sides, by_top, work, heights))
        return std::nullopt;

    std::vector<Kept> kept;
    // The piece of each side kept in the band before, to join the next to.
    constexpr uint32_t kNone = UINT32_MAX;
    std::vector<uint32_t> last_kept(sides.size(), kNone);
    std::vector<uint32_t> band; // sides spanning the band, left to right
    std::vector<double> middle(sides.size());
    std::size_t next = 0;
    for (std::size_t h = 0; h + 1 < heights.size(); ++h) {
        double const top = heights[h], bottom = heights[h + 1];
        // Every side's ends are heights: a side spans a band whole or not
        // at all.
        std::erase_if(band, [&](uint32_t i) { return sides[i].yb <= top; });
        while (next < by_top.size() && sides[by_top[next]].ya <= top)
            band.push_back(by_top[next++]);
        work += band.size() + 1;
        if (work > kBoundaryWork)
            return std::nullopt;
        double const mid = 0.5 * (top + bottom);
        for (uint32_t i : band)
            middle[i] = sides[i].x_at(mid);
        // Nearly in order from the band above.
        for (std::size_t a = 1; a < band.size(); ++a) {
            uint32_t const moving = band[a];
            std::size_t b = a;
            while (b > 0 && middle[moving] < middle[band[b - 1]]) {
                band[b] = band[b - 1];
                --b;
                ++work;
            }
            band[b] = moving;
        }
        int32_t w = 0;
        for (uint32_t i : band) {
            int32_t const before = w;
            w += sides[i].delta;
            if ((before == 0) == (w == 0))
                continue;
            int32_t const weight = w != 0 ? 1 : -1;
            uint32_t& last = last_kept[i];
            if (last != kNone && kept[last].yb == top && kept[last].weight == weight) {
                kept[last].yb = bottom;
            } else {
                last = static_cast<uint32_t>(kept.size());
                kept.push_back({i, top, bottom, weight});
            }
        }
    }

    std::vector<BoundaryEdge> edges;
    edges.reserve(kept.size());
    for (Kept const& k : kept) {
        Side const& s = sides[k.side];
        movie::Point const upper{s.x_at(k.ya), k.ya}, lower{s.x_at(k.yb), k.yb};
        // A change of +1 left to right is an edge running up.
        if (k.weight > 0)
            edges.push_back({lower, upper});
        else
            edges.push_back({upper, lower});
    }
    return edges;
}

} // namespace raster
