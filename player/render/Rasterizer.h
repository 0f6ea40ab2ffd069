#pragma once

// The scanline rasterizer for one layer of a shape, in device pixels.
//
// Method: every pixel row is sampled on kSubScanlines horizontal lines.
// On each, the edges crossing it are sorted by x and walked left to right
// keeping one winding count per fill (an edge adds to the fill on one side
// and takes from the fill on the other, as the format's edge model defines).
// The span between two crossings belongs to the fill whose count is not
// zero; its exact horizontal extent, fractional ends included, is added to
// a row of colour differences:
//
//      x:   3.3              7.6
//           |================|        fill A from 3.3 to 7.6 on one sample line
//   pixel 3 gets 0.7, 4..6 get 1, pixel 7 gets 0.6 (times the sample weight)
//
// so a border shared by two fills gives one 0.3 and the other 0.7 of the
// same pixel: neighbouring coverages add up to exactly one and nothing of
// what lies below shows through. After the last sample line a prefix sum
// turns the differences into premultiplied colour and the row is drawn
// over the target in one pass, only between the leftmost and rightmost
// pixels touched. Vertically the sampling is 16 lines a pixel, horizontally
// exact: finer than 4 x 4 supersampling in both directions.

#include "player/movie/ShapeGeometry.h"
#include "player/render/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace render {

using movie::Point;

// A colour ready to add: premultiplied, channels 0..1.
struct Paint {
    float r = 0, g = 0, b = 0, a = 0;
};

Paint paint_of(swf::Rgba color);

class Rasterizer {
public:
    static constexpr int kSubScanlines = 16;
    static constexpr uint32_t kMaxFill = 65535;

    // Edges outside 0..width x 0..height cost nothing beyond being dropped.
    void begin(int width, int height);

    // Limits drawing to the pixels inside the box (device px, rounded out)
    // until the next begin(): a text field's contents stay in its box.
    void set_clip(double xmin, double ymin, double xmax, double ymax);

    // One straight edge with the fills on its two sides (as in movie::Edge:
    // 0 for none). Edges between equal fills change nothing and are dropped.
    void add_edge(Point from, Point to, uint32_t fill0, uint32_t fill1);

    // A closed polygon filled with `fill` under the non-zero rule whatever
    // its orientation: polygons given this way unite where they overlap.
    void add_polygon(std::span<const Point> points, uint32_t fill);

    bool has_edges() const { return !m_edges.empty(); }

    // Draws the accumulated edges over `target` with paints[fill] (index 0
    // unused), then forgets them.
    void draw(Bitmap& target, std::span<const Paint> paints);

private:
    // A straight edge with its ends ordered top to bottom; `direction`
    // remembers whether it went down (+1) or up (-1) as given.
    struct RowEdge {
        double x0, y0, x1, y1;
        double dxdy;
        uint32_t fill0, fill1;
        int32_t direction;
    };
    struct Crossing {
        float x;
        uint32_t fill0, fill1;
        int32_t direction;
    };

    void sample_line(double y, std::span<const Paint> paints);
    void add_span(float x0, float x1, const Paint& paint);
    void draw_row(Bitmap& target, int y);

    int m_width = 0;
    int m_height = 0;
    std::vector<RowEdge> m_edges;
    std::vector<std::size_t> m_active;
    std::vector<Crossing> m_crossings;
    std::vector<int32_t> m_winding; // per fill, reset after each sample line
    uint32_t m_max_fill = 0;
    std::vector<float> m_row; // (width + 2) * 4 colour differences
    int m_clip_xmin = 0, m_clip_ymin = 0, m_clip_xmax = 0, m_clip_ymax = 0;
    int m_touched_min = 0;
    int m_touched_max = -1;
};

} // namespace render
