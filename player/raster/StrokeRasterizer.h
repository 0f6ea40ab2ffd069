#pragma once

// Strokes (StrokeUnion.cpp, StrokeClusters.cpp, StrokeWindow.cpp): the
// outlines a stroke becomes overlap themselves and must unite, not add:
// each row is sampled on kSubScanlines lines and the spans of non-zero
// winding are covered once. Outlines already united (StrokeBoundary.h)
// need no judging: every edge is a step. It keeps its coverage rows and
// the pieces of a row between passes; the edges are the pass's.

#include "player/raster/Bitmap.h"
#include "player/raster/Paint.h"
#include "player/raster/RowEdge.h"
#include "player/raster/StrokePieces.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace raster {

// How strokes are united: Fast takes the short cuts that StrokeUnion.cpp
// explains, Plain walks every sample line of every row. Both draw the same
// spans; Plain is there to check Fast against.
enum class StrokeMethod { Fast, Plain };

// What a stroke pass may assume of its edges: nothing, or that they bound
// a region of winding 0 or 1 without crossing (StrokeBoundary.h), which
// the fast method draws as steps alone.
enum class Overlap { Unknown, None };

class StrokeRasterizer {
  public:
    static constexpr int kSubScanlines = 16;

    StrokeMethod method() const { return m_method; }
    void set_method(StrokeMethod method) { m_method = method; }

    // Draws the union of everything `edges` enclose (non-zero winding,
    // whatever their fill indices) over `target` in `paint`.
    void draw(const SortedEdges& edges, Bitmap& target, Paint paint, Overlap overlap);

  private:
    // Takes in the edges that start by `row` (the order from `next` on)
    // and lets go of those that ended above it.
    void enter_row(int row, std::size_t& next);
    void union_rows(Bitmap& target, Paint paint);
    void step_rows(Bitmap& target, Paint paint);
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
    RowStart window_start(int row) const;
    void draw_window(Bitmap& target, int row, int32_t w_left, Paint paint);
    void paint_run(Bitmap& target, int y, int from, int to, int32_t winding, Paint paint) const;

    StrokeMethod m_method = StrokeMethod::Fast;
    SortedEdges m_pass; // the edges being drawn
    std::vector<std::size_t> m_active;
    // Coverage differences along the row.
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
