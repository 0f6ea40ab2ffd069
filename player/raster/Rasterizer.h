#pragma once

// The scanline rasterizer for one layer of a shape, in device pixels. It
// takes edges in (EdgeList.cpp: cut to the rows and columns that matter,
// then ordered by the row they start in) and draws them by one of two
// methods:
//
// - Fills (draw, AreaFill.cpp and AreaSlots.cpp): each edge piece adds the
//   exact area it bounds to the fills on its two sides, and a running sum
//   along the row turns areas into coverage, so that neighbouring fills
//   add up to exactly one on their shared border.
// - Strokes (draw_union, StrokeUnion.cpp and StrokeClusters.cpp): the
//   outlines a stroke becomes overlap themselves and must unite, not add:
//   each row is sampled on kSubScanlines lines and the spans of non-zero
//   winding are covered once. Outlines already united (StrokeBoundary.h)
//   need no judging: every edge is a step.
//
// Both touch only rows and columns that edges reach, clip to the target
// (or a clip box), end a row of one paint in CoverageRow.h and blend in
// Blend.h, and keep the choice of method out of the loops.

#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/RowEdge.h"
#include "player/raster/StrokePieces.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace raster {

// An edge of fills as add_edge takes it (0 for no fill).
struct FillEdge {
    movie::Point from, to;
    uint32_t fill0 = 0, fill1 = 0;
};

// A colour ready to add: premultiplied, channels 0..1.
struct Paint {
    float r = 0, g = 0, b = 0, a = 0;
};

Paint paint_of(swf::Rgba color);

// True when the closed polygon `points` winds the other way from stroke
// outlines: add_polygon turns it round.
bool winds_against_strokes(std::span<const movie::Point> points);

// How draw_union() unites stroke outlines: Fast takes the short cuts that
// StrokeUnion.cpp explains, Plain walks every sample line of every row.
// Both draw the same spans; Plain is there to check Fast against.
enum class StrokeMethod { Fast, Plain };

// What draw_union may assume of its edges: nothing, or that they bound a
// region of winding 0 or 1 without crossing (StrokeBoundary.h), which the
// fast method draws as steps alone.
enum class Overlap { Unknown, None };

class Rasterizer {
  public:
    static constexpr int kSubScanlines = 16;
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
    // that it unites with them and with other polygons in draw_union.
    // Both take the points moved by `offset`.
    void add_polygon(std::span<const movie::Point> points, uint32_t fill,
                     movie::Point offset = {0, 0});
    // A closed loop of `fill` as given (last point joined to the first).
    void add_path(std::span<const movie::Point> points, uint32_t fill,
                  movie::Point offset = {0, 0});

    bool has_edges() const { return !m_edges.empty(); }

    StrokeMethod stroke_method() const { return m_stroke_method; }
    void set_stroke_method(StrokeMethod method) { m_stroke_method = method; }

    // Fills by the edge model: draws the edges over `target` with
    // paints[fill] (index 0 unused), then forgets them.
    void draw(Bitmap& target, std::span<const Paint> paints);

    // Strokes: draws the union of everything the edges enclose (non-zero
    // winding, whatever their fill indices) in `paint`, then forgets them.
    void draw_union(Bitmap& target, Paint paint, Overlap overlap = Overlap::Unknown);

  private:
    using RowEdge = raster::RowEdge;
    using Range = raster::Range;
    using UnionPiece = raster::UnionPiece;
    using ClusterKind = raster::ClusterKind;
    using Cluster = raster::Cluster;
    using SpanEnds = raster::SpanEnds;
    using Crossing = raster::Crossing;
    using BandPiece = raster::BandPiece;

    // Taking edges in (EdgeList.cpp).
    // Kept edges lie within a row of the target, so their rows fit an int.
    static int floor_row(double y) {
        int const i = static_cast<int>(y);
        return static_cast<double>(i) > y ? i - 1 : i;
    }
    // The dense slot of a fill, given one if it has none yet.
    uint16_t slot_of(uint32_t fill);
    void note_fills(uint32_t fill0, uint32_t fill1);
    enum class Columns { Check, Inside };
    template <Columns kColumns>
    void push_edge(movie::Point from, movie::Point to, int32_t direction);
    void push_left(double y0, double y1, int32_t direction);
    void cut_edge(movie::Point from, movie::Point to, int32_t direction);
    void forget_edges();
    void find_inside();
    // Sorts the edges and finds the rows they reach; false when none.
    bool prepare(const Bitmap& target, int& first_row, int& last_row);
    // Fills (AreaFill.cpp, AreaSlots.cpp).
    void draw_area(Bitmap& target, std::span<const Paint> paints, int first_row, int last_row);
    enum class Fills { One, Many };
    template <Fills kFills>
    void area_rows(Bitmap& target, std::span<const Paint> paints, int first_row, int last_row);
    template <Fills kFills> void accumulate_piece(const RowEdge& edge, int row, Range& used);
    template <Fills kFills>
    void cut_piece(const RowEdge& edge, double xa, double xb, double height, Range& used);
    template <Fills kFills>
    void accumulate(const RowEdge& edge, float x_top, float x_bottom, float height, Range& used);
    void composite_slots(Bitmap& target, int y);
    void mark_touched(int first, int last, uint64_t slots);
    // A slot as a bit of m_column_slots. "No fill" is never read, and a
    // layer of more than 64 slots sums every slot at a touched column, so
    // neither has a bit.
    static uint64_t slot_bits(uint16_t slot) {
        return slot != 0 && slot < 64 ? uint64_t{1} << slot : 0;
    }
    // Strokes (StrokeUnion.cpp, StrokeClusters.cpp).
    // Takes in the edges that start by `row` (m_order from `next` on) and
    // lets go of those that ended above it.
    void enter_row(int row, std::size_t& next);
    void union_rows(Bitmap& target, Paint paint, int first_row, int last_row);
    void step_rows(Bitmap& target, Paint paint, int first_row, int last_row);
    static constexpr std::size_t kBandRows = 16;
    static constexpr std::size_t kBandValues = 8192; // 32 kB of coverage
    void add_edge_steps(const RowEdge& edge, int band, int band_end);
    void sample_row(int row);
    bool draw_fast(Bitmap& target, int row, Paint paint);
    void gather_pieces(int row);
    bool find_clusters(int row, std::size_t begin, int32_t w_left);
    bool judge_cluster(int row, Cluster& cluster);
    bool is_chain(int row, const Cluster& cluster) const;
    static std::pair<int, int> lines_of(const UnionPiece& piece, int row);
    void add_steps(const UnionPiece& piece, int row, float weight);
    void add_line_steps(double x0, double y0, double dxdy, int row, int k0, int k1, float weight,
                        float* cover, Range& used) const;
    void sample_pieces(int row, const Cluster& cluster, SpanEnds ends);
    void add_span(float x0, float x1);
    void add_cover(int column, float value);
    void composite_cover_row(Bitmap& target, int y, Paint paint);
    void composite_cover(Bitmap& target, int y, Paint paint, float* cover, Range& used);
    // Only the paint columns of a row (StrokeWindow.cpp).
    using RowStart = raster::RowStart;
    RowStart window_start(int row) const;
    void draw_window(Bitmap& target, int row, int32_t w_left, Paint paint);
    void paint_run(Bitmap& target, int y, int from, int to, int32_t winding, Paint paint) const;

    StrokeMethod m_stroke_method = StrokeMethod::Fast;
    int m_width = 0;
    int m_height = 0;
    int m_clip_xmin = 0, m_clip_ymin = 0, m_clip_xmax = 0, m_clip_ymax = 0;
    PixelBox m_frame = PixelBox::everything();
    // The columns a pass paints: the clip's within the frame clip's.
    int m_paint_xmin = 0, m_paint_xmax = 0;
    void update_paint_columns();
    std::vector<RowEdge> m_edges;
    std::vector<uint32_t> m_order;     // prepare(): the edges by starting row
    std::vector<uint32_t> m_row_start; // prepare(): where each row's edges go
    std::vector<std::size_t> m_active;
    int m_top_row = INT32_MAX; // of the edges added
    double m_bottom = -1e300;
    bool m_inside_known = true; // false when the clip changed after edges came

    // draw(): one accumulation row per fill in use (fills map to dense
    // slots as edges come, so a damaged index cannot size the buffers).
    std::vector<uint16_t> m_slot_of_fill; // kMaxFill + 1 once used
    std::vector<uint32_t> m_fill_of_slot{0};
    // The slots of the last edge's fills: edges come in runs of the same.
    static constexpr uint32_t kNoFill = UINT32_MAX;
    uint32_t m_last_fill0 = kNoFill, m_last_fill1 = kNoFill;
    uint16_t m_last_plus = 0, m_last_minus = 0;
    float m_last_sign = 1;
    int8_t m_last_winding = 0;      // with direction +1
    std::vector<float> m_area;      // slots * (width + 2)
    std::vector<Range> m_area_used; // per slot

    // Several fills: the columns any slot's row was written in this pixel
    // row (one bit each), the union of the slots' ranges, and per slot its
    // paint and running sum.
    std::vector<uint64_t> m_touched;
    std::vector<uint64_t> m_column_slots; // width + 2: the slots written at each column
    Range m_row_used{0, -1};
    std::vector<Paint> m_slot_paints;
    std::vector<float> m_sums;

    // draw_union(): coverage differences along the row.
    std::vector<float> m_cover; // width + 2
    std::vector<UnionPiece> m_pieces;
    std::vector<std::size_t> m_idle; // active edges without a piece in the row
    std::vector<Cluster> m_clusters;
    std::vector<Crossing> m_crossings;
    std::vector<double> m_events;
    std::vector<BandPiece> m_band;
    Range m_cover_used{0, -1};
    // step_rows(): the coverage rows of a band, and the columns each used.
    std::vector<float> m_band_cover; // a band's rows of width + 2
    std::vector<Range> m_band_used;
};

} // namespace raster
