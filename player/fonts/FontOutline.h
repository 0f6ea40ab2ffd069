#pragma once

// A system font's glyph outline as a movie shape: one fill under the
// non-zero rule, edges in em units with y down. Both font back ends (FreeType
// on Linux, GDI on Windows) hand their contours to this one builder, so the
// text fields draw the same outlines through the same rasterizer everywhere.

#include "player/movie/ShapeGeometry.h"

namespace fonts {

class GlyphOutlineBuilder {
  public:
    // `scale`: em units per font unit. Font units have y up; the shape's y is down.
    GlyphOutlineBuilder(movie::ShapeGeometry& outline, double scale);

    void move_to(double x, double y);
    void line_to(double x, double y);
    void conic_to(double control_x, double control_y, double x, double y);
    // Cubic outlines (CFF faces) become two quadratics each, split at the
    // middle: close enough at text sizes, and the rasterizer only knows quadratics.
    void cubic_to(double x1, double y1, double x2, double y2, double x, double y);
    // Drops every edge: a glyph whose outline could not be read draws nothing.
    void clear();
    // Completes the outline (its bounds).
    void finish();

  private:
    movie::Point point(double x, double y) const { return {x * m_scale, -y * m_scale}; }
    void add(movie::Point control, movie::Point to, bool curved);

    movie::ShapeGeometry& m_outline;
    movie::ShapeLayer* m_layer;
    double m_scale;
    movie::Point m_pen;
};

} // namespace fonts
