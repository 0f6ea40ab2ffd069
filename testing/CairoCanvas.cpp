/*
 * Draws shapes and texts with cairo into an ARGB32 image surface. Both take their contours from
 * paths_of, which builds them on the first draw of a geometry and keeps them, then map the points
 * through add_contours and fill or stroke the result. Cairo's own matrix stays at identity, so
 * line widths and the tolerance are in pixels. bitmap unpacks the surface into our pixel order.
 */
#include "testing/CairoCanvas.h"

#include "player/movie/TextLine.h"
#include "player/render/DrawShape.h"
#include "swf/Units.h"
#include "testing/ShapePaths.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace support {

struct CairoCanvas::State {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int width = 0, height = 0;
    ~State() {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

CairoCanvas::CairoCanvas(int width, int height) : m_state(std::make_unique<State>()) {
    m_state->width = width;
    m_state->height = height;
    m_state->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_state->cr = cairo_create(m_state->surface);
    // Curves flattened as finely as ours (an eightieth of a pixel), so that
    // neither side is measured doing less work. Cairo uses the same bound
    // for the round caps and joins, which ours follow to a twentieth.
    cairo_set_tolerance(m_state->cr, render::kCurveTolerance);
    cairo_set_fill_rule(m_state->cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(m_state->cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_state->cr, CAIRO_LINE_JOIN_ROUND);
}

CairoCanvas::~CairoCanvas() = default;

void CairoCanvas::clear(swf::Rgba c) {
    // Cairo takes unmultiplied colours as fractions of 1 and premultiplies them itself. The source
    // operator overwrites the old alpha as well; over is restored for the drawing that follows.
    cairo_set_source_rgba(m_state->cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_set_operator(m_state->cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_state->cr);
    cairo_set_operator(m_state->cr, CAIRO_OPERATOR_OVER);
}

namespace {

void add_contours(cairo_t* cr, const CairoCanvas::Path& path, const movie::Matrix& m) {
    cairo_new_path(cr);
    for (auto const& contour : path.contours) {
        movie::Point const start = m.apply(contour.front().from);
        cairo_move_to(cr, start.x, start.y);
        for (auto const& edge : contour) {
            movie::Point const from = m.apply(edge.from), to = m.apply(edge.to);
            if (edge.curved) {
                movie::Point const c = m.apply(edge.control);
                // Cairo has only cubic curves, so the quadratic is raised exactly: each cubic
                // control lies two thirds of the way from an end point to the quadratic's control.
                // From (0, 0) to (6, 0) with control (3, 3), they are (2, 2) and (4, 2).
                cairo_curve_to(cr, from.x + 2.0 / 3 * (c.x - from.x),
                               from.y + 2.0 / 3 * (c.y - from.y), to.x + 2.0 / 3 * (c.x - to.x),
                               to.y + 2.0 / 3 * (c.y - to.y), to.x, to.y);
            } else {
                cairo_line_to(cr, to.x, to.y);
            }
        }
        if (!path.line)
            cairo_close_path(cr);
    }
}

} // namespace

// The key is the geometry's address, so a geometry must stay alive and unchanged while the canvas
// is in use: a new one at the same address would be given the old paths.
const std::vector<CairoCanvas::Path>& CairoCanvas::paths_of(const movie::ShapeGeometry& geometry) {
    auto found = m_paths.find(&geometry);
    if (found != m_paths.end())
        return found->second;
    return m_paths.emplace(&geometry, shape_paths(geometry)).first->second;
}

void CairoCanvas::draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                             const movie::ColorTransform& color) {
    cairo_t* cr = m_state->cr;
    // The determinant is the factor by which areas grow, so its root is a mean factor for lengths;
    // abs admits mirroring matrices. With determinant -4 a width of 3 becomes 6.
    double const scale = std::sqrt(std::abs(matrix.determinant()));
    for (Path const& path : paths_of(geometry)) {
        swf::Rgba const c = color.apply(path.color);
        if (c.a == 0)
            continue;
        add_contours(cr, path, matrix);
        cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
        if (path.line) {
            cairo_set_line_width(cr, std::max(1.0, path.width * scale));
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
}

void CairoCanvas::draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                            const movie::Matrix& matrix, const movie::ColorTransform& color) {
    // The pen as our static texts move it; each glyph in its record's colour.
    movie::Matrix const placed = matrix * movie::from_swf(text.matrix);
    movie::walk_text_line(text, [&](const movie::PlacedGlyph& g) {
        auto const* glyph = glyphs.glyph(g.font_id, g.index);
        // Returning leaves out only this glyph; the walk is not told and goes on.
        if (!glyph)
            return;
        cairo_t* cr = m_state->cr;
        swf::Rgba const c = color.apply(g.color);
        for (Path const& path : paths_of(*glyph)) {
            // The glyph's own matrix scales the outline and moves it to the pen; placed, the same
            // for the whole text, carries it to the canvas.
            add_contours(cr, path, placed * movie::Matrix{g.scale, 0, 0, g.scale, g.x, g.y});
            cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
            cairo_fill(cr);
        }
    });
}

raster::Bitmap CairoCanvas::bitmap() const {
    // Pending drawing must reach the surface before its memory is read directly.
    cairo_surface_flush(m_state->surface);
    raster::Bitmap out(m_state->width, m_state->height);
    unsigned char const* data = cairo_image_surface_get_data(m_state->surface);
    int const stride = cairo_image_surface_get_stride(m_state->surface);
    for (int y = 0; y < m_state->height; ++y) {
        auto const* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < m_state->width; ++x) {
            // Each pixel is a native 32-bit word with alpha on top, so shifts work in either byte
            // order: 0x80402010 gives red 0x40, green 0x20, blue 0x10 and alpha 0x80, still
            // premultiplied.
            uint32_t const v = row[x];
            out.at(x, y) = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)};
        }
    }
    return out;
}

} // namespace support
