// Regions that share a border cover it together: drawn by the player's
// rasterizer over black and over white, every pixel lying wholly inside a
// shape (away from its outer outline) comes out the same, so no background
// shows along the borders between its colours, at any scale.

#include "ContentFixture.h"

#include "player/movie/ShapeGeometry.h"
#include "player/raster/Bitmap.h"
#include "player/raster/Rasterizer.h"
#include "player/render/DrawShape.h"
#include "swf/Units.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

raster::Bitmap draw(const movie::ShapeGeometry& geometry, const movie::Matrix& at, int w, int h,
                    raster::Pixel background) {
    raster::Bitmap bitmap(w, h);
    bitmap.fill(background);
    raster::Rasterizer rasterizer;
    render::draw_shape(geometry, at, movie::ColorTransform{}, bitmap, rasterizer);
    return bitmap;
}

TEST(ContentSeams, NoBackgroundShowsBetweenTheColoursOfAShape) {
    // Not the title lettering: its letters are drawn in layers, each set over
    // the ones before, as the format draws later style sets.
    for (uint16_t id : {1, 3, 4, 5, 6, 7, 37}) {
        const swf::DefineShape* shape = content_test::find_tag<swf::DefineShape>(id);
        ASSERT_NE(shape, nullptr) << id;
        const movie::ShapeGeometry geometry = movie::decode_shape(*shape);
        for (double scale : {1.3, 2.6}) {
            SCOPED_TRACE("shape " + std::to_string(id) + " at " + std::to_string(scale));
            const double x0 = swf::twips_to_px(shape->bounds.xmin),
                         y0 = swf::twips_to_px(shape->bounds.ymin);
            const int w = static_cast<int>(
                              swf::twips_to_px(shape->bounds.xmax - shape->bounds.xmin) * scale) +
                          4;
            const int h = static_cast<int>(
                              swf::twips_to_px(shape->bounds.ymax - shape->bounds.ymin) * scale) +
                          4;
            const movie::Matrix at{scale, 0, 0, scale, 2 - x0 * scale, 2 - y0 * scale};
            const raster::Bitmap on_black =
                draw(geometry, at, w, h, raster::premultiplied(0, 0, 0, 255));
            const raster::Bitmap on_white =
                draw(geometry, at, w, h, raster::premultiplied(255, 255, 255, 255));
            // Wholly inside: a 3 x 3 grid over the pixel, corners included
            // (shared with its neighbours), all within the shape.
            std::vector<char> in((2 * w + 1) * (2 * h + 1));
            for (int gy = 0; gy <= 2 * h; ++gy)
                for (int gx = 0; gx <= 2 * w; ++gx)
                    in[gy * (2 * w + 1) + gx] = movie::contains(
                        geometry, {(gx / 2.0 - at.tx) / scale, (gy / 2.0 - at.ty) / scale});
            // Pixels along the shape's outer outline (edges with no fill on
            // one side) show the background by design: leave them and
            // their neighbours out.
            std::vector<char> near_outline(w * h);
            for (const movie::ShapeLayer& layer : geometry.layers)
                for (const movie::Edge& e : layer.edges) {
                    if (e.fill0 != 0 && e.fill1 != 0)
                        continue;
                    for (int k = 0; k <= 200; ++k) {
                        const double t = k / 200.0, u = 1 - t;
                        const double px =
                            u * u * e.from.x + 2 * u * t * e.control.x + t * t * e.to.x;
                        const double py =
                            u * u * e.from.y + 2 * u * t * e.control.y + t * t * e.to.y;
                        const int cx = static_cast<int>(std::floor(px * scale + at.tx));
                        const int cy = static_cast<int>(std::floor(py * scale + at.ty));
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                if (cx + dx >= 0 && cx + dx < w && cy + dy >= 0 && cy + dy < h)
                                    near_outline[(cy + dy) * w + cx + dx] = 1;
                    }
                }
            int interior = 0, bleeding = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    bool inside = true;
                    for (int i = 0; i <= 2; ++i)
                        for (int j = 0; j <= 2; ++j)
                            inside = inside && in[(2 * y + j) * (2 * w + 1) + 2 * x + i];
                    if (!inside || near_outline[y * w + x])
                        continue;
                    ++interior;
                    const raster::Pixel a = on_black.at(x, y), b = on_white.at(x, y);
                    if (std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 ||
                        std::abs(a.b - b.b) > 2) {
                        ++bleeding;
                        ADD_FAILURE() << "background shows at (" << (x + 0.5 - at.tx) / scale
                                      << ", " << (y + 0.5 - at.ty) / scale << ")";
                    }
                }
            EXPECT_GT(interior, 200);
            EXPECT_EQ(bleeding, 0);
        }
    }
}

} // namespace
