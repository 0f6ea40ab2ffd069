/*
 * Turns a shape's layers into straight fill edges, polylines and stroke outlines in device pixels,
 * and keeps the results between frames. flatten_shape makes one flattening; FlattenCache looks it
 * up by geometry address and the four linear matrix values, and makes it anew when the shape's
 * layer counts no longer match. Each lookup stamps its entry with the current frame, and end_frame
 * drops idle entries by that stamp before it moves the frame counter on.
 */
#include "player/render/FlatShape.h"

#include "player/movie/GeometryFlatten.h"
#include "player/render/IdleEntries.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

movie::Matrix linear_part(const movie::Matrix& m) {
    return {m.a, m.b, m.c, m.d, 0, 0};
}

// Grows `box` to hold `p`; an empty box becomes the point.
[[gnu::always_inline]] inline void extend(movie::Bounds& box, bool& empty, movie::Point p) {
    if (empty) {
        box = {p.x, p.y, p.x, p.y};
        empty = false;
        return;
    }
    box.xmin = std::min(box.xmin, p.x);
    box.ymin = std::min(box.ymin, p.y);
    box.xmax = std::max(box.xmax, p.x);
    box.ymax = std::max(box.ymax, p.y);
}

// The fill edges and the box around their end points, gathered as they
// are made: a shape that changes its scale every frame (a plate flying
// nearer) is flattened anew each time.
void flatten_fills(const movie::ShapeLayer& layer, const movie::Matrix& m, double tolerance,
                   FlatLayer& out) {
    std::vector<movie::Point> points;
    out.fills.reserve(layer.edges.size());
    bool empty = true;
    for (auto const& edge : layer.edges) {
        // The same fill on both sides means the edge bounds no area; edges that only carry a line,
        // with both fills 0, go here too.
        if (edge.fill0 == edge.fill1)
            continue;
        movie::Point const from = m.apply(edge.from);
        movie::Point const to = m.apply(edge.to);
        extend(out.fill_box, empty, from);
        if (!edge.curved) {
            out.fills.push_back({from, to, edge.fill0, edge.fill1});
            extend(out.fill_box, empty, to);
            continue;
        }
        points.clear();
        // The start point is not among the points gathered here, so the chords begin from
        // `previous`. The box grows by the points on the curve and not by the control point, which
        // may lie well outside it.
        movie::flatten_quadratic(from, m.apply(edge.control), to, tolerance, points);
        movie::Point previous = from;
        for (movie::Point p : points) {
            out.fills.push_back({previous, p, edge.fill0, edge.fill1});
            extend(out.fill_box, empty, p);
            previous = p;
        }
    }
    if (empty)
        out.fill_box = {};
}

// Consecutive edges of the same line style that meet form one polyline,
// so that their corners get joins rather than two caps.
void flatten_lines(const movie::ShapeLayer& layer, const movie::Matrix& m, double tolerance,
                   FlatLayer& out) {
    FlatLine current;
    // A run with fewer than two points has no length to stroke and is dropped. `current` is reset
    // in either case, since its points may have been moved out.
    auto flush = [&] {
        if (current.line != 0 && current.points.size() > 1)
            out.lines.push_back(std::move(current));
        current = FlatLine{};
    };
    for (auto const& edge : layer.edges) {
        // Line styles count from 1, so 0 means no line and a number past the layer's styles is
        // treated the same. Such an edge also ends the run, even if the next edge starts where the
        // last one stopped.
        if (edge.line == 0 || edge.line > layer.lines.size()) {
            flush();
            continue;
        }
        movie::Point const from = m.apply(edge.from);
        // The points are compared exactly: edges that share an end point in the shape map to the
        // same device point, as both go through the same matrix.
        if (edge.line != current.line || current.points.empty() ||
            !(current.points.back() == from)) {
            flush();
            current.line = edge.line;
            current.points.push_back(from);
        }
        movie::Point const to = m.apply(edge.to);
        if (edge.curved)
            movie::flatten_quadratic(from, m.apply(edge.control), to, tolerance, current.points);
        else
            current.points.push_back(to);
    }
    flush();
}

// Around every end point of `edges` (empty when there are none).
movie::Bounds box_of(const std::vector<FlatEdge>& edges) {
    if (edges.empty())
        return {};
    movie::Bounds box{edges[0].from.x, edges[0].from.y, edges[0].from.x, edges[0].from.y};
    for (FlatEdge const& edge : edges) {
        for (movie::Point p : {edge.from, edge.to}) {
            box.xmin = std::min(box.xmin, p.x);
            box.ymin = std::min(box.ymin, p.y);
            box.xmax = std::max(box.xmax, p.x);
            box.ymax = std::max(box.ymax, p.y);
        }
    }
    return box;
}

} // namespace

FlatShape flatten_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                        double tolerance, Strokes strokes) {
    movie::Matrix const m = linear_part(matrix);
    FlatShape shape;
    shape.layers.reserve(geometry.layers.size());
    // The square root of the area scale stands for one width scale when the axes differ: a matrix
    // that scales by 2 and 8 gives 4, so a line of width 3 becomes 12 pixels wide, and one of
    // width 0.1 is raised from 0.4 to 1.
    double const scale = std::sqrt(std::abs(m.determinant()));
    for (auto const& layer : geometry.layers) {
        FlatLayer& flat = shape.layers.emplace_back();
        flatten_fills(layer, m, tolerance, flat);
        flatten_lines(layer, m, tolerance, flat);
        for (FlatLine& line : flat.lines) {
            // Any visible line is at least one device pixel wide, however
            // thin it is stored or however far it is scaled down.
            double const width = std::max(1.0, layer.lines[line.line - 1].width * scale);
            raster::stroke_outline(line.points, width, raster::Closure::Closed, line.outline);
        }
        // `boundaries` stays empty in this mode, so a reader must check its size before indexing
        // it by style.
        if (strokes == Strokes::AsOutlines)
            continue;
        flat.boundaries.resize(layer.lines.size());
        // These spans point into the outlines of `flat.lines`, which must not change until the
        // union is made.
        std::vector<std::span<const raster::OutlineLoop>> outlines;
        for (uint32_t style = 1; style <= layer.lines.size(); ++style) {
            outlines.clear();
            for (FlatLine const& line : flat.lines)
                if (line.line == style)
                    outlines.emplace_back(line.outline);
            if (outlines.empty())
                continue;
            // Without a result the style's slot stays empty, and the separate outlines in `lines`
            // remain for drawing it.
            if (auto const boundary = raster::union_boundary(outlines)) {
                FlatBoundary& united = flat.boundaries[style - 1].emplace();
                united.edges.reserve(boundary->size());
                // Fill 0 on one side and 1 on the other let the rasterizer treat the united stroke
                // as an ordinary filled area.
                for (raster::BoundaryEdge const& edge : *boundary)
                    united.edges.push_back({edge.from, edge.to, 0, 1});
                united.box = box_of(united.edges);
            }
        }
    }
    return shape;
}

const FlatShape& FlattenCache::flattened(const movie::ShapeGeometry& geometry,
                                         const movie::Matrix& matrix, double tolerance) {
    // Translation is not in the key, so a shape that only moves finds its entry again. Neither is
    // the tolerance: an entry keeps the one it was made with, so callers of one cache should pass
    // the same value.
    Key const key{&geometry, matrix.a, matrix.b, matrix.c, matrix.d};
    std::size_t const first_edges =
        geometry.layers.empty() ? 0 : geometry.layers.front().edges.size();
    auto found = m_entries.find(key);
    if (found == m_entries.end() || found->second.layers != geometry.layers.size() ||
        found->second.first_layer_edges != first_edges) {
        Entry entry{flatten_shape(geometry, matrix, tolerance, Strokes::United),
                    geometry.layers.size(), first_edges, m_frame};
        // Overwrites a stale entry under the same key. The map's nodes do not move, so the
        // returned reference holds while other shapes are added, until this entry is replaced or
        // dropped.
        found = m_entries.insert_or_assign(key, std::move(entry)).first;
    }
    found->second.last_used = m_frame;
    return found->second.shape;
}

const movie::Bounds& FlattenCache::outline_bounds(const movie::ShapeGeometry& geometry) {
    std::size_t const first_edges =
        geometry.layers.empty() ? 0 : geometry.layers.front().edges.size();
    // A geometry seen for the first time gets a blank entry whose empty box forces the work below.
    // A shape whose bounds really are empty is worked out again at each call.
    KnownOutline& entry = m_bounds[&geometry];
    if (entry.layers != geometry.layers.size() || entry.first_layer_edges != first_edges ||
        entry.box.empty()) {
        entry.box = movie::outline_bounds(geometry);
        entry.layers = geometry.layers.size();
        entry.first_layer_edges = first_edges;
    }
    entry.last_used = m_frame;
    return entry.box;
}

// Only stamps entries that exist; nothing is flattened or measured here, so calling it for a shape
// never drawn costs two lookups.
void FlattenCache::keep(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix) {
    if (auto found = m_entries.find(Key{&geometry, matrix.a, matrix.b, matrix.c, matrix.d});
        found != m_entries.end())
        found->second.last_used = m_frame;
    if (auto found = m_bounds.find(&geometry); found != m_bounds.end())
        found->second.last_used = m_frame;
}

void FlattenCache::forget(const movie::ShapeGeometry& geometry) {
    m_bounds.erase(&geometry);
    // Keys sort by address first, so all scales of one geometry lie side by side. Negative
    // infinity in the other four places gives a key that no finite matrix sorts before, hence the
    // first entry of the group.
    auto const first =
        m_entries.lower_bound(Key{&geometry, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL});
    auto last = first;
    while (last != m_entries.end() && std::get<0>(last->first) == &geometry)
        ++last;
    m_entries.erase(first, last);
}

void FlattenCache::end_frame() {
    drop_idle(m_bounds, m_frame, m_idle_frames, m_idle_limit,
              [this](auto it) { m_bounds.erase(it); });
    drop_idle(m_entries, m_frame, m_idle_frames, m_idle_limit,
              [this](auto it) { m_entries.erase(it); });
    // Must come after the drops, which spare entries stamped with the frame just ended. With no
    // idle frames allowed, an entry last used in frame 6 survives the end of 6 and goes at the end
    // of 7, as 7 - 6 is more than 0.
    ++m_frame;
}

} // namespace render
