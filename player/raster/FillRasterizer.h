#pragma once

// Fills by the edge model (AreaFill.cpp, AreaSlots.cpp): each edge piece
// adds the exact area it bounds to the fills on its two sides, and a
// running sum along the row turns areas into coverage, so that
// neighbouring fills add up to exactly one on their shared border. It
// keeps its accumulation rows between passes; the edges are the pass's.

#include "player/raster/Bitmap.h"
#include "player/raster/Paint.h"
#include "player/raster/RowEdge.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace raster {

class FillRasterizer {
  public:
    // Draws `edges` over `target` with paints[fill] (index 0 unused).
    void draw(const SortedEdges& edges, Bitmap& target, std::span<const Paint> paints);

  private:
    enum class Fills { One, Many };
    template <Fills kFills> void area_rows(Bitmap& target, std::span<const Paint> paints);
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

    SortedEdges m_pass; // the edges being drawn
    std::vector<std::size_t> m_active;
    // One accumulation row per slot in use.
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
};

} // namespace raster
