/*
 * Sorts each layer's edges by the fill or line style they use and links them end to start. Fills
 * come out before lines within a layer, and layers keep their order, so drawing the paths in
 * sequence stacks them as the shape does.
 */
#include "testing/ShapePaths.h"

#include <algorithm>
#include <map>
#include <utility>

namespace support {

namespace {

// The control point stays: swapping the ends traces the same curve backwards.
movie::Edge reversed(movie::Edge e) {
    std::swap(e.from, e.to);
    return e;
}

// Chains edges into contours by their end points, in the order met.
std::vector<std::vector<movie::Edge>> chain(std::vector<movie::Edge> edges) {
    std::vector<std::vector<movie::Edge>> contours;
    // Several edges may start at one point, hence a multimap. Points match only when their
    // coordinates are exactly equal.
    std::multimap<std::pair<double, double>, std::size_t> starts;
    for (std::size_t i = 0; i < edges.size(); ++i)
        starts.emplace(std::pair{edges[i].from.x, edges[i].from.y}, i);
    std::vector<bool> used(edges.size(), false);
    for (std::size_t first = 0; first < edges.size(); ++first) {
        if (used[first])
            continue;
        auto& contour = contours.emplace_back();
        for (std::size_t at = first;;) {
            used[at] = true;
            contour.push_back(edges[at]);
            // For a triangle A, B, C the search after C finds only A, already used, and the
            // contour ends.
            auto [lo, hi] = starts.equal_range({edges[at].to.x, edges[at].to.y});
            auto next =
                std::find_if(lo, hi, [&](auto const& entry) { return !used[entry.second]; });
            if (next == hi)
                break;
            at = next->second;
        }
    }
    return contours;
}

} // namespace

std::vector<ShapePath> shape_paths(const movie::ShapeGeometry& geometry) {
    std::vector<ShapePath> paths;
    for (auto const& layer : geometry.layers) {
        // Styles are numbered from 1, so style n sits at index n - 1.
        for (uint32_t fill = 1; fill <= layer.fills.size(); ++fill) {
            std::vector<movie::Edge> edges;
            for (auto const& e : layer.edges) {
                // With the same fill on both sides the edge lies inside a region or outside all,
                // and bounds nothing.
                if (e.fill0 == e.fill1)
                    continue;
                // Turning the edges that have the fill on side 0 puts the region on the same side
                // of all its edges, so that they join end to start.
                if (e.fill1 == fill)
                    edges.push_back(e);
                else if (e.fill0 == fill)
                    edges.push_back(reversed(e));
            }
            if (!edges.empty())
                paths.push_back({layer.fills[fill - 1].color, 0, false, chain(std::move(edges))});
        }
        for (uint32_t line = 1; line <= layer.lines.size(); ++line) {
            std::vector<movie::Edge> edges;
            for (auto const& e : layer.edges)
                if (e.line == line)
                    edges.push_back(e);
            if (!edges.empty())
                paths.push_back({layer.lines[line - 1].color, layer.lines[line - 1].width, true,
                                 chain(std::move(edges))});
        }
    }
    return paths;
}

} // namespace support
