#pragma once

// Builds a shape's records from outlines given in pixels. The pen is kept in
// twips, so each edge's delta is exact and the outline closes where it
// should. Bounds grow with every point the outline reaches (a curve's own
// extremes, not its control point) and half the width of the line an edge
// is drawn with, as the stored bounds do.

#include "swf/Shape.h"
#include "swf/Tags.h"

#include <cstdint>
#include <vector>

namespace content {

class ShapeBuilder {
  public:
    explicit ShapeBuilder(swf::StyleSet styles);
    ShapeBuilder(const ShapeBuilder&) = delete;
    ShapeBuilder& operator=(const ShapeBuilder&) = delete;

    // Starts a new style set inside the path (DefineShape2 and later).
    void new_styles(swf::StyleSet styles);

    void set_fill0(uint32_t index);
    void set_fill1(uint32_t index);
    void set_line(uint32_t index);
    void move_to(double x, double y);
    void line_to(double x, double y);
    void curve_to(double cx, double cy, double x, double y);
    // A quadratic through `through` at its middle, ending at (x, y).
    void curve_through(double through_x, double through_y, double x, double y);
    // An elliptic arc from the pen (which must be on the ellipse at
    // `from_deg`) to `to_deg`, in quadratic pieces of at most 45 degrees.
    // Angles run from the +x axis toward +y (clockwise on screen).
    void arc(double cx, double cy, double rx, double ry, double from_deg, double to_deg);

    swf::DefineShape finish(uint16_t id, uint8_t version = 1) const;
    std::vector<swf::ShapeRecord> records() const { return m_records; }
    swf::Rect bounds() const;

  private:
    swf::StyleChange& pending();
    void include(int32_t x, int32_t y, int32_t pad);
    int32_t line_pad() const;

    swf::StyleSet m_first_styles;
    const swf::StyleSet* m_styles;
    std::vector<swf::StyleSet> m_later_styles;
    std::vector<swf::ShapeRecord> m_records;
    bool m_pending_open = false;
    uint32_t m_line = 0;
    int32_t m_pen_x = 0, m_pen_y = 0;
    bool m_any_point = false;
    int32_t m_xmin = 0, m_xmax = 0, m_ymin = 0, m_ymax = 0;
};

swf::FillStyle solid(uint32_t rgb);
swf::LineStyle line(double width_px, uint32_t rgb);
swf::Rgba rgb(uint32_t rgb);

} // namespace content
