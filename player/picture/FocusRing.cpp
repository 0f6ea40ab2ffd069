/*
 * Works out a focus ring in device pixels, gives it a fingerprint for the changed area, and paints
 * it as nested one-pixel frames. The ring keeps only its inner edge and width; the outer edge is
 * derived from them, so the box reported as changed and the bands painted agree.
 */
#include "player/picture/FocusRing.h"

#include <algorithm>
#include <cmath>

namespace picture {

namespace {

constexpr raster::Pixel kRing{0x00, 0x50, 0xD0, 0xFF};
constexpr raster::Pixel kEdge{0xFF, 0xFF, 0xFF, 0xFF};

} // namespace

ShownItem FocusRing::shown(raster::PixelBox picture) const {
    uint64_t print = 0x46'6F'63'75'73'52'69'6Eull; // not an item's
    // Each edge and the width enter the print, so a ring that moves or thickens counts as a
    // different item.
    for (int v : {inside.xmin, inside.ymin, inside.xmax, inside.ymax, width})
        print = (print ^ static_cast<uint32_t>(v)) * 0x9E3779B97F4A7C15ull;
    return {print, outside().intersected(picture)};
}

std::optional<FocusRing> focus_ring(const std::optional<movie::Bounds>& box,
                                    const movie::Matrix& view) {
    if (!box)
        return std::nullopt;
    movie::Bounds const device = view.apply(*box);
    constexpr double kFar = 1e6;
    // Written as a negated test so that NaN is turned away too; the casts to int below then stay
    // in range.
    if (!(device.xmin > -kFar && device.ymin > -kFar && device.xmax < kFar && device.ymax < kFar))
        return std::nullopt;
    // 2 px in the 400 px control, where the stage's 550 px are 400.
    double const scale = std::hypot(view.a, view.b);
    // At 400/550 the scale is 0.727, times 2.75 gives 2; at scale 2 it is 5.5, rounded to 6, with
    // a gap of 3.
    int const width = std::clamp(static_cast<int>(std::lround(scale * 2.75)), 2, 64);
    int const gap = std::max(1, width / 2);
    // Rounding outwards keeps the ring off pixels the box only partly covers.
    return FocusRing{{static_cast<int>(std::floor(device.xmin)) - gap,
                      static_cast<int>(std::floor(device.ymin)) - gap,
                      static_cast<int>(std::ceil(device.xmax)) + gap,
                      static_cast<int>(std::ceil(device.ymax)) + gap},
                     width};
}

void paint_focus_ring(const FocusRing& ring, raster::Bitmap& picture, raster::PixelBox clip) {
    clip = clip.intersected(picture.box());
    raster::PixelBox const out = ring.outside();
    for (int k = 0; k < ring.width; ++k) {
        // Band k, counted from the outer edge inwards.
        raster::PixelBox const o{out.xmin + k, out.ymin + k, out.xmax - k, out.ymax - k};
        if (o.empty())
            break;
        // A ring of width 2 is all blue; from 3 on, the first and last bands are white.
        bool const edge = ring.width >= 3 && (k == 0 || k == ring.width - 1);
        raster::Pixel const colour = edge ? kEdge : kRing;
        // The top and bottom rows take the corners, so the side columns start and end one pixel
        // in.
        for (raster::PixelBox side :
             {raster::PixelBox{o.xmin, o.ymin, o.xmax, o.ymin + 1},
              raster::PixelBox{o.xmin, o.ymax - 1, o.xmax, o.ymax},
              raster::PixelBox{o.xmin, o.ymin + 1, o.xmin + 1, o.ymax - 1},
              raster::PixelBox{o.xmax - 1, o.ymin + 1, o.xmax, o.ymax - 1}}) {
            side = side.intersected(clip);
            if (!side.empty())
                picture.fill(side, colour);
        }
    }
}

} // namespace picture
