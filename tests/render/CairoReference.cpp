/*
 * Draws decoded shape layers with cairo and hands the pixels back as a Bitmap. The constructor
 * makes one image surface and one context, which clear, draw and bitmap share, and the tolerance,
 * fill rule, caps and joins set there hold for later draws. For each layer, draw sends the edges
 * through add_path once for the fill and once for the lines, so strokes land on top of their own
 * fill. Successive draws accumulate on the surface until clear overwrites it.
 */
#include "CairoReference.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace fixtures {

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
    cairo_set_tolerance(m_state->cr, 1.0 / 20);
    cairo_set_fill_rule(m_state->cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_cap(m_state->cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(m_state->cr, CAIRO_LINE_JOIN_ROUND);
}

// Defaulted here rather than in the header, because unique_ptr needs the complete State to delete
// it.
CairoCanvas::~CairoCanvas() = default;

void CairoCanvas::clear(swf::Rgba c) {
    cairo_set_source_rgba(m_state->cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    // SOURCE replaces the old pixels, alpha included, where OVER would blend a translucent colour
    // with them. OVER is restored afterwards so that shapes blend.
    cairo_set_operator(m_state->cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(m_state->cr);
    cairo_set_operator(m_state->cr, CAIRO_OPERATOR_OVER);
}

namespace {

void set_color(cairo_t* cr, swf::Rgba c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// Edges as one path in device pixels, quadratics raised to cubics.
void add_path(cairo_t* cr, const movie::ShapeLayer& layer, const render::Matrix& m, bool lines) {
    bool have_pen = false;
    movie::Point pen;
    for (auto const& edge : layer.edges) {
        // An edge with the same fill on both sides bounds nothing and is left out of the fill
        // path.
        bool const wanted = lines ? edge.line != 0 : edge.fill0 != edge.fill1;
        if (!wanted) {
            have_pen = false;
            continue;
        }
        movie::Point const from = m.apply(edge.from), to = m.apply(edge.to);
        if (!have_pen || !(pen == from))
            cairo_move_to(cr, from.x, from.y);
        if (edge.curved) {
            movie::Point const c = m.apply(edge.control);
            // A quadratic from (0, 0) via (3, 3) to (6, 0) becomes a cubic with controls (2, 2)
            // and (4, 2).
            cairo_curve_to(cr, from.x + 2.0 / 3 * (c.x - from.x), from.y + 2.0 / 3 * (c.y - from.y),
                           to.x + 2.0 / 3 * (c.x - to.x), to.y + 2.0 / 3 * (c.y - to.y), to.x,
                           to.y);
        } else {
            cairo_line_to(cr, to.x, to.y);
        }
        pen = to;
        have_pen = true;
    }
}

} // namespace

void CairoCanvas::draw(const movie::ShapeGeometry& geometry, const render::Matrix& matrix) {
    cairo_t* cr = m_state->cr;
    // The mean scale of the matrix; abs keeps mirrored matrices valid.
    double const scale = std::sqrt(std::abs(matrix.determinant()));
    for (auto const& layer : geometry.layers) {
        if (!layer.fills.empty()) {
            add_path(cr, layer, matrix, false);
            set_color(cr, layer.fills[0].color);
            // Filling also empties the current path, so the line pass starts afresh.
            cairo_fill(cr);
        }
        if (!layer.lines.empty()) {
            add_path(cr, layer, matrix, true);
            set_color(cr, layer.lines[0].color);
            cairo_set_line_width(cr, std::max(1.0, layer.lines[0].width * scale));
            cairo_stroke(cr);
        }
    }
}

render::Bitmap CairoCanvas::bitmap() const {
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(m_state->surface);
    render::Bitmap out(m_state->width, m_state->height);
    unsigned char const* data = cairo_image_surface_get_data(m_state->surface);
    int const stride = cairo_image_surface_get_stride(m_state->surface);
    for (int y = 0; y < m_state->height; ++y) {
        auto const* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < m_state->width; ++x) {
            uint32_t const v = row[x];
            // ARGB32 is a native-endian word with alpha on top, already premultiplied: 0x80400000
            // gives r 64, a 128.
            out.at(x, y) = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)};
        }
    }
    return out;
}

} // namespace fixtures
