#pragma once

// What the stroke union (StrokeUnion.cpp, StrokeClusters.cpp) keeps of a
// pixel row while it draws it: the edges' pieces, their clusters, and the
// crossings of a sample line.

#include <cstddef>
#include <cstdint>

namespace raster {

// One edge's part in the current row.
struct UnionPiece {
    double x0, y0, dxdy; // its line, evaluated as the sample lines do
    double ya, yb;       // its extent in the row
    double top, bottom;  // x at ya and yb
    int lo, hi;          // the columns it touches
    int32_t delta;       // winding change crossing it left to right
    uint32_t edge;       // its index among the rasterizer's edges
};
// How a cluster is drawn; StrokeUnion.cpp says why each gives the walk's
// pixels.
enum class ClusterKind { Covered, Steps, Sampled };
// Pieces that share pixel columns, and the winding on either side of them.
struct Cluster {
    std::size_t begin, end; // among the row's pieces
    int lo, hi;             // columns
    int32_t w_left, w_right;
    ClusterKind kind;
    float sign; // Steps: one over the winding besides 0, turning changes into coverage
};
// Closed: a cluster's spans end at its columns and hand on what stays
// open; Open: the walk of a whole row, whose spans run to the clip's side.
enum class SpanEnds { Closed, Open };
// Where a piece crosses a sample line.
struct Crossing {
    float x;
    int32_t delta;
};

// Where the short cuts of a row limited to some columns start: the first
// piece of a cluster that a pass over the whole row also starts with, and
// the winding left of it.
struct RowStart {
    std::size_t piece;
    int32_t winding;
};

// A piece within a band of the row where the same pieces are present.
struct BandPiece {
    double top, bottom; // x at a band's top and bottom
    int32_t delta;
};

} // namespace raster
