#pragma once

// Taking edges in for one pass of the rasterizer (EdgeList.cpp): each edge
// cut to the rows and columns that matter, its fills' slots worked out as
// it comes, and at the end of the pass all of them ordered by the row
// they start in, for the fill or the stroke rasterizer to draw.

#include "player/movie/Geometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/RowEdge.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace raster {

// An edge of fills as add_edge takes it (0 for no fill).
struct FillEdge {
    movie::Point from, to;
    uint32_t fill0 = 0, fill1 = 0;
};

// True when the closed polygon `points` winds the other way from stroke
// outlines: add_polygon turns it round.
bool winds_against_strokes(std::span<const movie::Point> points);

class EdgeList {
  public:
    static constexpr uint32_t kMaxFill = 65535;

    // Starts a pass over a target of this size. Edges above or below it
    // are dropped; beside it they are kept as upright edges just outside.
    void begin(int width, int height);

    // Limits drawing to the pixels inside the box (device px, rounded out)
    // until the next begin(): a text field's contents stay in its box.
    void set_clip(double xmin, double ymin, double xmax, double ymax);

    // Limits every pass to the pixels of `box` until lifted: a picture
    // redrawn only where it changed. Unlike set_clip it leaves the edges
    // and their sums alone and only skips rows and pixels, so what it lets
    // through is exactly what a pass over the whole target would draw.
    void set_frame_clip(PixelBox box) { m_frame = box; }
    void lift_frame_clip() { m_frame = PixelBox::everything(); }

    // One straight edge with the fills on its two sides (as in movie::Edge:
    // 0 for none). Edges between equal fills change nothing and are dropped.
    void add_edge(movie::Point from, movie::Point to, uint32_t fill0, uint32_t fill1);
    // add_edge for each edge moved by `offset`, fill indices other than 0
    // raised by `fill_base`. `box` holds every end point (before the
    // move): when it lies inside the clip, nothing needs cutting.
    void add_edges(std::span<const FillEdge> edges, movie::Point offset, uint32_t fill_base,
                   const movie::Bounds& box);
    // A closed polygon of `fill`, turned to wind like stroke outlines do, so
    // that it unites with them and with other polygons in a stroke pass.
    // Both take the points moved by `offset`.
    void add_polygon(std::span<const movie::Point> points, uint32_t fill, movie::Point offset);
    // A closed loop of `fill` as given (last point joined to the first).
    void add_path(std::span<const movie::Point> points, uint32_t fill, movie::Point offset);

    bool empty() const { return m_edges.empty(); }

    // Whether the pass needs each edge's `inside` to hold (fills do).
    enum class Columns { Unused, Needed };
    // The edges ordered for drawing over `target`; nothing when none reach
    // a pixel it paints. Valid until the edges are forgotten.
    std::optional<SortedEdges> sort(const Bitmap& target, Columns columns);
    // Ends the pass: the edges and their fills' slots go.
    void forget();

  private:
    // Kept edges lie within a row of the target, so their rows fit an int.
    static int floor_row(double y) {
        int const i = static_cast<int>(y);
        return static_cast<double>(i) > y ? i - 1 : i;
    }
    // The dense slot of a fill, given one if it has none yet.
    uint16_t slot_of(uint32_t fill);
    void note_fills(uint32_t fill0, uint32_t fill1);
    enum class Cut { Check, Inside };
    template <Cut kCut> void push_edge(movie::Point from, movie::Point to, int32_t direction);
    void push_left(double y0, double y1, int32_t direction);
    void cut_edge(movie::Point from, movie::Point to, int32_t direction);
    void find_inside();
    void update_paint_columns();

    int m_width = 0;
    int m_height = 0;
    int m_clip_xmin = 0, m_clip_ymin = 0, m_clip_xmax = 0, m_clip_ymax = 0;
    PixelBox m_frame = PixelBox::everything();
    // The columns a pass paints: the clip's within the frame clip's.
    int m_paint_xmin = 0, m_paint_xmax = 0;
    std::vector<RowEdge> m_edges;
    std::vector<uint32_t> m_order;     // sort(): the edges by starting row
    std::vector<uint32_t> m_row_start; // sort(): where each row's edges go
    int m_top_row = INT32_MAX;         // of the edges added
    double m_bottom = -1e300;
    bool m_inside_known = true; // false when the clip changed after edges came

    // Fills map to dense slots as edges come, so that a damaged index
    // cannot size the fill rasterizer's buffers.
    std::vector<uint16_t> m_slot_of_fill; // kMaxFill + 1 once used
    std::vector<uint32_t> m_fill_of_slot{0};
    // The slots of the last edge's fills: edges come in runs of the same.
    static constexpr uint32_t kNoFill = UINT32_MAX;
    uint32_t m_last_fill0 = kNoFill, m_last_fill1 = kNoFill;
    uint16_t m_last_plus = 0, m_last_minus = 0;
    float m_last_sign = 1;
    int8_t m_last_winding = 0; // with direction +1
};

} // namespace raster
