#pragma once

// A shape flattened for one scale: its curves turned into straight edges
// under the linear part of a placement's matrix (translation left out, so a
// shape that only moves keeps its flattening), and a cache of these across
// frames. Fill edges keep their fill0 / fill1; lines become polylines, one
// per run of connected edges of the same style, and their outlines.

#include "player/movie/ShapeGeometry.h"
#include "player/render/Stroker.h"
#include "player/render/Transform.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace render {

using FlatEdge = FillEdge;

struct FlatLine {
    uint32_t line = 0; // 1-based into the layer's lines
    std::vector<Point> points;
    // The stroke's outline at this scale (at least a pixel wide), kept so
    // that a shape drawn again is not stroked again.
    std::vector<OutlineLoop> outline;
};

struct FlatLayer {
    std::vector<FlatEdge> fills;
    movie::Bounds fill_box; // around every end point of `fills`
    std::vector<FlatLine> lines;
};

struct FlatShape {
    std::vector<FlatLayer> layers;
};

// Flattens `geometry` under the linear part of `matrix` to within
// `tolerance` device pixels.
FlatShape flatten_shape(const movie::ShapeGeometry& geometry, const Matrix& matrix,
                        double tolerance);

// Flattened shapes by geometry and scale. A geometry is known by its
// address, so it must not change while it is drawn from the cache; entries
// not used during a frame are dropped at its end, which also keeps
// per-frame geometry (morphs at a new ratio) from piling up.
class FlattenCache {
  public:
    const FlatShape& flattened(const movie::ShapeGeometry& geometry, const Matrix& matrix,
                               double tolerance);
    // movie::outline_bounds(geometry), worked out once while it is drawn.
    const movie::Bounds& outline_bounds(const movie::ShapeGeometry& geometry);
    // Counts what is kept of `geometry` under `matrix` (if anything) as used
    // in this frame without drawing it: a shape still shown but outside the
    // part of the picture drawn again keeps its flattening for the next
    // frame that reaches it.
    void keep(const movie::ShapeGeometry& geometry, const Matrix& matrix);
    void end_frame();
    std::size_t size() const { return m_entries.size(); }

  private:
    struct Bounds {
        movie::Bounds box;
        std::size_t layers = 0;
        std::size_t first_layer_edges = 0;
        bool used = false;
    };
    std::unordered_map<const movie::ShapeGeometry*, Bounds> m_bounds;
    using Key = std::tuple<const movie::ShapeGeometry*, double, double, double, double>;
    struct Entry {
        FlatShape shape;
        std::size_t layers = 0;
        std::size_t first_layer_edges =
            0; // a cheap check that the address still means the same shape
        bool used = false;
    };
    std::map<Key, Entry> m_entries;
};

} // namespace render
