#pragma once

// Small shapes built directly as decoded geometry, for the render tests and
// benchmarks.

#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"

#include <cstdint>
#include <string>

namespace fixtures {

using movie::Point;

// Builds one layer path by path: the pen, the current styles, then edges.
class PathBuilder {
  public:
    explicit PathBuilder(movie::ShapeLayer& layer) : m_layer(layer) {}
    PathBuilder& styles(uint32_t fill0, uint32_t fill1, uint32_t line = 0) {
        m_fill0 = fill0;
        m_fill1 = fill1;
        m_line = line;
        return *this;
    }
    PathBuilder& move(double x, double y) {
        m_pen = {x, y};
        return *this;
    }
    PathBuilder& line(double x, double y) {
        movie::Edge edge;
        edge.from = m_pen;
        edge.control = m_pen;
        edge.to = {x, y};
        push(edge);
        return *this;
    }
    PathBuilder& curve(double cx, double cy, double x, double y) {
        movie::Edge edge;
        edge.from = m_pen;
        edge.control = {cx, cy};
        edge.to = {x, y};
        edge.curved = true;
        push(edge);
        return *this;
    }

  private:
    void push(movie::Edge edge) {
        edge.fill0 = m_fill0;
        edge.fill1 = m_fill1;
        edge.line = m_line;
        m_layer.edges.push_back(edge);
        m_pen = edge.to;
    }
    movie::ShapeLayer& m_layer;
    Point m_pen;
    uint32_t m_fill0 = 0, m_fill1 = 0, m_line = 0;
};

inline swf::Rgba rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r, g, b, a};
}

// A 100 x 100 square at the origin cut into five regions that share every
// border: a diagonal, a curved border and a disc of quadratic arcs whose
// edge meets three regions. No colour has any green, for the seam test.
movie::ShapeGeometry mosaic();

// An ellipse of eight quadratic arcs, centre (50, 40), radii 45 x 30: one fill.
movie::ShapeGeometry ellipse();

// The orange arrow at rest: straight and curved edges, a deep notch.
movie::ShapeGeometry curved_arrow();

// An open zig-zag line with a curve, `width` px wide, round caps and joins.
movie::ShapeGeometry zigzag_line(double width);

// Per-pixel largest difference of any channel (premultiplied bytes).
int max_difference(const raster::Bitmap& a, const raster::Bitmap& b);

// tests/player/render/golden/<name>.png under DAVIZO_SOURCE_DIR (or the source tree).
std::string golden_path(const std::string& name);

} // namespace fixtures
