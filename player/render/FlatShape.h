#pragma once

// A shape flattened for one scale: its curves turned into straight edges
// under the linear part of a placement's matrix (translation left out, so a
// shape that only moves keeps its flattening), and a cache of these across
// frames. Fill edges keep their fill0 / fill1; lines become polylines, one
// per run of connected edges of the same style, and their outlines.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/movie/ShapeGeometry.h"
#include "player/raster/StrokeBoundary.h"
#include "player/raster/Stroker.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace render {

using FlatEdge = raster::FillEdge;

struct FlatLine {
    uint32_t line = 0; // 1-based into the layer's lines
    std::vector<movie::Point> points;
    // The stroke's outline at this scale (at least a pixel wide), kept so
    // that a shape drawn again is not stroked again.
    std::vector<raster::OutlineLoop> outline;
};

// A line style's outlines united (StrokeBoundary.h), as edges of fill 1.
struct FlatBoundary {
    std::vector<FlatEdge> edges;
    movie::Bounds box; // around every end point of `edges`
};

struct FlatLayer {
    std::vector<FlatEdge> fills;
    movie::Bounds fill_box; // around every end point of `fills`
    std::vector<FlatLine> lines;
    // Per line style (index style - 1): the union of its outlines, when it
    // has lines and the union took little enough work.
    std::vector<std::optional<FlatBoundary>> boundaries;
};

struct FlatShape {
    std::vector<FlatLayer> layers;
};

// Whether a flattening also unites each line style's outlines: worth it
// for a flattening kept and drawn again, not for one drawn once.
enum class Strokes { AsOutlines, United };

// Flattens `geometry` under the linear part of `matrix` to within
// `tolerance` device pixels.
FlatShape flatten_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                        double tolerance, Strokes strokes = Strokes::AsOutlines);

// Flattened shapes by geometry and scale, their strokes united. A geometry is known by its
// address, so it must not change while it is drawn from the cache, and
// whoever drops a geometry that may have been drawn calls forget(). Entries
// not used for more than `idle_frames` frames are dropped at a frame's end
// (by default every entry the frame did not use, which keeps per-frame
// geometry from piling up), and past `idle_limit` idle entries the oldest
// go first.
class FlattenCache {
  public:
    FlattenCache() = default;
    FlattenCache(unsigned idle_frames, std::size_t idle_limit)
        : m_idle_frames(idle_frames), m_idle_limit(idle_limit) {}

    const FlatShape& flattened(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                               double tolerance);
    // movie::outline_bounds(geometry), worked out once while it is drawn.
    const movie::Bounds& outline_bounds(const movie::ShapeGeometry& geometry);
    // Counts what is kept of `geometry` under `matrix` (if anything) as used
    // in this frame without drawing it: a shape still shown but outside the
    // part of the picture drawn again keeps its flattening for the next
    // frame that reaches it.
    void keep(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix);
    // Drops everything kept of `geometry` under any matrix.
    void forget(const movie::ShapeGeometry& geometry);
    void end_frame();
    std::size_t size() const { return m_entries.size(); }

  private:
    struct KnownOutline { // what is kept of a shape to answer outline_bounds
        movie::Bounds box;
        std::size_t layers = 0;
        std::size_t first_layer_edges = 0;
        uint64_t last_used = 0;
    };
    std::unordered_map<const movie::ShapeGeometry*, KnownOutline> m_bounds;
    using Key = std::tuple<const movie::ShapeGeometry*, double, double, double, double>;
    struct Entry {
        FlatShape shape;
        std::size_t layers = 0;
        std::size_t first_layer_edges =
            0; // a cheap check that the address still means the same shape
        uint64_t last_used = 0;
    };
    std::map<Key, Entry> m_entries;
    unsigned m_idle_frames = 0;
    std::size_t m_idle_limit = 0;
    uint64_t m_frame = 0;
};

} // namespace render
