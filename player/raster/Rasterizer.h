#pragma once

// The scanline rasterizer for one layer of a shape, in device pixels. It
// takes edges in (EdgeList.h: cut to the rows and columns that matter,
// then ordered by the row they start in) and draws them by one of two
// methods, each a type of its own with its own scratch memory:
//
// - Fills (draw, FillRasterizer.h): each edge piece adds the exact area it
//   bounds to the fills on its two sides, and a running sum along the row
//   turns areas into coverage, so that neighbouring fills add up to
//   exactly one on their shared border.
// - Strokes (draw_union, StrokeRasterizer.h): the outlines a stroke
//   becomes overlap themselves and must unite, not add: each row is
//   sampled on sub-scanlines and the spans of non-zero winding are covered
//   once.
//
// Both touch only rows and columns that edges reach, clip to the target
// (or a clip box), end a row of one paint in CoverageRow.h and blend in
// Blend.h, and keep the choice of method out of the loops.

#include "player/movie/Geometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/EdgeList.h"
#include "player/raster/FillRasterizer.h"
#include "player/raster/Paint.h"
#include "player/raster/StrokeRasterizer.h"

#include <cstdint>
#include <span>

namespace raster {

class Rasterizer {
  public:
    // A pass: begin, clip, add edges, then draw or draw_union (EdgeList.h
    // tells what each does with the edges).
    void begin(int width, int height) { m_edges.begin(width, height); }
    void set_clip(double xmin, double ymin, double xmax, double ymax) {
        m_edges.set_clip(xmin, ymin, xmax, ymax);
    }
    void set_frame_clip(PixelBox box) { m_edges.set_frame_clip(box); }
    void lift_frame_clip() { m_edges.lift_frame_clip(); }
    void add_edge(movie::Point from, movie::Point to, uint32_t fill0, uint32_t fill1) {
        m_edges.add_edge(from, to, fill0, fill1);
    }
    void add_edges(std::span<const FillEdge> edges, movie::Point offset, uint32_t fill_base,
                   const movie::Bounds& box) {
        m_edges.add_edges(edges, offset, fill_base, box);
    }
    void add_polygon(std::span<const movie::Point> points, uint32_t fill,
                     movie::Point offset = {0, 0}) {
        m_edges.add_polygon(points, fill, offset);
    }
    void add_path(std::span<const movie::Point> points, uint32_t fill,
                  movie::Point offset = {0, 0}) {
        m_edges.add_path(points, fill, offset);
    }
    bool has_edges() const { return !m_edges.empty(); }

    StrokeMethod stroke_method() const { return m_strokes.method(); }
    void set_stroke_method(StrokeMethod method) { m_strokes.set_method(method); }

    // Fills by the edge model: draws the edges over `target` with
    // paints[fill] (index 0 unused), then forgets them.
    void draw(Bitmap& target, std::span<const Paint> paints);

    // Strokes: draws the union of everything the edges enclose (non-zero
    // winding, whatever their fill indices) in `paint`, then forgets them.
    void draw_union(Bitmap& target, Paint paint, Overlap overlap = Overlap::Unknown);

  private:
    EdgeList m_edges;
    FillRasterizer m_fills;
    StrokeRasterizer m_strokes;
};

} // namespace raster
