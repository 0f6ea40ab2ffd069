/*
 * Draws shapes and texts into a pixel buffer with AGG, one path and one colour at a time. Both go
 * through m_paths, which calls back with a path, a matrix, a colour and a scale; draw_path then
 * maps the points, flattens the curves, strokes the path if it is a line, and rasterizes the
 * result. The path storage, rasterizer and scanline are shared by these calls and refilled for
 * each path.
 */
#include "testing/AggCanvas.h"

#include "player/render/DrawShape.h"

#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_path_storage.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace support {

namespace {

// Our Pixel is r, g, b, a in memory, premultiplied: AGG's rgba32 order
// with its premultiplied blender.
using PixelFormat = agg::pixfmt_rgba32_pre;
using Base = agg::renderer_base<PixelFormat>;

// AGG subdivides curves until they lie within 0.5 / scale pixels of their
// chords, and follows round joins and caps likewise.
constexpr double kApproximationScale = 0.5 / render::kCurveTolerance;

// The premultiplied blender takes colours already multiplied by their alpha: red 200 at alpha 128
// becomes 100.
agg::rgba8 premultiplied(swf::Rgba c) {
    agg::rgba8 out(c.r, c.g, c.b, c.a);
    out.premultiply();
    return out;
}

} // namespace

// Declaration order matters: format points to buffer and base to format, so each is built after
// the one it uses, and a State must stay where it was made.
struct AggCanvas::State {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    agg::rendering_buffer buffer;
    PixelFormat format{buffer};
    Base base{format};
    agg::rasterizer_scanline_aa<> rasterizer;
    agg::scanline_u8 scanline;
    agg::path_storage path;
};

AggCanvas::AggCanvas(int width, int height) : m_state(std::make_unique<State>()) {
    m_state->width = width;
    m_state->height = height;
    m_state->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    m_state->buffer.attach(m_state->pixels.data(), static_cast<unsigned>(width),
                           static_cast<unsigned>(height), width * 4);
    m_state->format.attach(m_state->buffer);
    // Attaching again takes the clip box from the buffer's real size; the one set at construction
    // came from an empty buffer and would cut away every span.
    m_state->base.attach(m_state->format);
    m_state->rasterizer.filling_rule(agg::fill_non_zero);
}

AggCanvas::~AggCanvas() = default;

void AggCanvas::clear(swf::Rgba c) {
    m_state->base.clear(premultiplied(c));
}

void AggCanvas::draw_path(const ShapePath& path, const movie::Matrix& m, swf::Rgba c,
                          double scale) {
    agg::path_storage& storage = m_state->path;
    storage.remove_all();
    for (auto const& contour : path.contours) {
        // A contour needs at least one edge, as its start comes from front(). Later edges go on
        // from the pen, so their own start is not read.
        movie::Point const start = m.apply(contour.front().from);
        storage.move_to(start.x, start.y);
        for (auto const& edge : contour) {
            movie::Point const to = m.apply(edge.to);
            if (edge.curved) {
                movie::Point const control = m.apply(edge.control);
                storage.curve3(control.x, control.y, to.x, to.y);
            } else {
                storage.line_to(to.x, to.y);
            }
        }
        // A line stays open so that the stroke puts round caps on its ends; closing it would add a
        // segment back to the start.
        if (!path.line)
            storage.close_polygon();
    }
    agg::conv_curve<agg::path_storage> curves(storage);
    curves.approximation_scale(kApproximationScale);
    auto& rasterizer = m_state->rasterizer;
    rasterizer.reset();
    if (path.line) {
        agg::conv_stroke<agg::conv_curve<agg::path_storage>> stroke(curves);
        // The points are already in pixels, so the width is scaled here and kept to at least one
        // pixel: width 2 at scale 0.25 gives 0.5, drawn as 1.
        stroke.width(std::max(1.0, path.width * scale));
        stroke.line_cap(agg::round_cap);
        stroke.line_join(agg::round_join);
        stroke.approximation_scale(kApproximationScale);
        rasterizer.add_path(stroke);
    } else {
        rasterizer.add_path(curves);
    }
    agg::render_scanlines_aa_solid(rasterizer, m_state->scanline, m_state->base, premultiplied(c));
}

void AggCanvas::draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                           const movie::ColorTransform& color) {
    m_paths.shape(geometry, matrix, color,
                  [this](auto const& path, auto const& m, auto c, double scale) {
                      draw_path(path, m, c, scale);
                  });
}

void AggCanvas::draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                          const movie::Matrix& matrix, const movie::ColorTransform& color) {
    m_paths.text(text, glyphs, matrix, color,
                 [this](auto const& path, auto const& m, auto c, double scale) {
                     draw_path(path, m, c, scale);
                 });
}

raster::Bitmap AggCanvas::bitmap() const {
    raster::Bitmap out(m_state->width, m_state->height);
    static_assert(sizeof(raster::Pixel) == 4);
    for (int y = 0; y < m_state->height; ++y)
        std::memcpy(out.row(y),
                    m_state->pixels.data() + static_cast<std::size_t>(y) * 4 * m_state->width,
                    static_cast<std::size_t>(m_state->width) * 4);
    return out;
}

} // namespace support
