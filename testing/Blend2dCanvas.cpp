/*
 * Draws shapes and texts through a Blend2D context bound to an image. The fill rule, caps, joins
 * and flattening tolerance are set once in the constructor and hold for the later draws, while
 * draw_path sets only the stroke width. Shapes and texts reach draw_path through the callback
 * given to m_paths, and bitmap finishes pending drawing before it converts the image's pixels.
 */
#include "testing/Blend2dCanvas.h"

#include "player/render/DrawShape.h"

#include <blend2d/blend2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace support {

namespace {

// The channels go in as they are: BLRgba32 holds a colour not multiplied by its alpha, and Blend2D
// premultiplies it for the PRGB32 image.
BLRgba32 unpremultiplied(swf::Rgba c) {
    return BLRgba32(c.r, c.g, c.b, c.a);
}

} // namespace

struct Blend2dCanvas::State {
    BLImage image;
    BLContext context;
    BLPath path;
};

Blend2dCanvas::Blend2dCanvas(int width, int height) : m_state(std::make_unique<State>()) {
    m_state->image.create(width, height, BL_FORMAT_PRGB32);
    // One thread, drawing as it is asked: the synchronous context, as ours.
    m_state->context.begin(m_state->image);
    m_state->context.set_fill_rule(BL_FILL_RULE_NON_ZERO);
    m_state->context.set_stroke_caps(BL_STROKE_CAP_ROUND);
    m_state->context.set_stroke_join(BL_STROKE_JOIN_ROUND);
    m_state->context.set_flatten_tolerance(render::kCurveTolerance);
}

// Ends the context while its image still exists. Defined here because unique_ptr needs the
// complete State to delete it.
Blend2dCanvas::~Blend2dCanvas() {
    m_state->context.end();
}

void Blend2dCanvas::clear(swf::Rgba c) {
    // Source copy replaces the pixels, alpha included, where source over would blend a translucent
    // colour with the old picture; the operator is put back for the paths that follow.
    m_state->context.set_comp_op(BL_COMP_OP_SRC_COPY);
    m_state->context.fill_all(unpremultiplied(c));
    m_state->context.set_comp_op(BL_COMP_OP_SRC_OVER);
}

void Blend2dCanvas::draw_path(const ShapePath& path, const movie::Matrix& m, swf::Rgba c,
                              double scale) {
    BLPath& out = m_state->path;
    out.clear();
    for (auto const& contour : path.contours) {
        movie::Point const start = m.apply(contour.front().from);
        out.move_to(start.x, start.y);
        for (auto const& edge : contour) {
            movie::Point const to = m.apply(edge.to);
            if (edge.curved) {
                movie::Point const control = m.apply(edge.control);
                out.quad_to(control.x, control.y, to.x, to.y);
            } else {
                out.line_to(to.x, to.y);
            }
        }
        if (!path.line)
            out.close();
    }
    if (path.line) {
        // The context's own transform is left alone, so the width is in pixels: width 3 at scale 2
        // strokes 6, and a result under 1 is raised to 1.
        m_state->context.set_stroke_width(std::max(1.0, path.width * scale));
        m_state->context.stroke_path(out, unpremultiplied(c));
    } else {
        m_state->context.fill_path(out, unpremultiplied(c));
    }
}

void Blend2dCanvas::draw_shape(const movie::ShapeGeometry& geometry, const movie::Matrix& matrix,
                               const movie::ColorTransform& color) {
    m_paths.shape(geometry, matrix, color,
                  [this](auto const& path, auto const& m, auto c, double scale) {
                      draw_path(path, m, c, scale);
                  });
}

void Blend2dCanvas::draw_text(const swf::DefineText& text, const render::GlyphSource& glyphs,
                              const movie::Matrix& matrix, const movie::ColorTransform& color) {
    m_paths.text(text, glyphs, matrix, color,
                 [this](auto const& path, auto const& m, auto c, double scale) {
                     draw_path(path, m, c, scale);
                 });
}

raster::Bitmap Blend2dCanvas::bitmap() {
    m_state->context.flush(BL_CONTEXT_FLUSH_SYNC);
    BLImageData data{};
    m_state->image.get_data(&data);
    raster::Bitmap out(data.size.w, data.size.h);
    // PRGB32 is a native 0xAARRGGBB word: B, G, R, A in memory here.
    for (int y = 0; y < data.size.h; ++y) {
        // Rows are stride bytes apart, which may be more than width * 4. Bytes 10, 20, 40, 80
        // become Pixel{40, 20, 10, 80}, still premultiplied.
        auto const* from = static_cast<const uint8_t*>(data.pixel_data) + y * data.stride;
        raster::Pixel* to = out.row(y);
        for (int x = 0; x < data.size.w; ++x, from += 4)
            to[x] = raster::Pixel{from[2], from[1], from[0], from[3]};
    }
    return out;
}

} // namespace support
