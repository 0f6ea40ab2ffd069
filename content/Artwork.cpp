#include "content/Artwork.h"

#include "content/ShapeBuilder.h"
#include "game/Characters.h"

#include <cmath>
#include <numbers>

namespace content {

namespace id = game::id;

namespace {

constexpr uint32_t kRimFace = 0xCCCC33;
constexpr uint32_t kRimEdge = 0x9C9C27;
constexpr uint32_t kWell = 0xFFCC66;
constexpr uint32_t kWellLip = 0xFFBD35;

} // namespace

// The plate seen edge-on at a slant. Four regions share their borders:
// the rim face fills the disc, the rim edge is a crescent along its lower
// half, the well is an inner ellipse and its lip a crescent under it.
// Outlines run clockwise on screen, so the region inside is fill0.
swf::DefineShape plate_shape() {
    ShapeBuilder b({{solid(kRimFace), solid(kRimEdge), solid(kWell), solid(kWellLip)}, {}});
    const double a = 74.7, r = 29.6;
    // Outer top, left tip over the flattened top to the right tip.
    b.set_fill0(1);
    b.set_fill1(0);
    b.move_to(-a, 0);
    b.arc(0, 0, a, r, 180, 270);
    b.line_to(0.2, -29.6);
    b.line_to(24.1, -28.2);
    b.curve_through(38.5, -25.7, 52.85, -21.4);
    b.curve_to(a, -r * 0.41421356, a, 0);
    // Outer bottom, back to the left tip, around the rim edge.
    b.set_fill0(2);
    b.arc(0, 0, a, r, 0, 180);
    // The rim edge's inner arc: rim edge below, rim face above.
    b.set_fill0(2);
    b.set_fill1(1);
    b.arc(0, 0, a, 26.4, 180, 0);
    // The well: its upper half under the rim face, its lower half over the lip.
    const double wx = -1.2, wy = -7.75, wrx = 47.9, wry = 18.0;
    b.set_fill0(3);
    b.set_fill1(1);
    b.move_to(wx - wrx, wy);
    b.arc(wx, wy, wrx, wry, 180, 360);
    b.set_fill1(4);
    b.arc(wx, wy, wrx, wry, 0, 180);
    // The lip's lower arc: rim face below, lip above.
    b.set_fill0(1);
    b.set_fill1(4);
    b.arc(wx, wy, wrx, 12.9 - wy, 180, 0);
    return b.finish(id::kPlateShape);
}

// The gun sight: a ring, a vertical and a horizontal bar crossing it, and
// short outward ticks standing on the ring. The horizontal bar has a line
// style of its own.
swf::DefineShape crosshair_ring() {
    constexpr double kCx = -0.8, kCy = 0.9, kRadius = 23;
    ShapeBuilder b({{}, {line(1.25, 0x000000), line(1.25, 0x000000)}});
    b.set_line(1);
    b.move_to(kCx + kRadius, kCy);
    b.arc(kCx, kCy, kRadius, kRadius, 0, 360);
    b.move_to(-1.55, -27.45);
    b.line_to(-1.55, 27.7);
    // Ticks by angle (clockwise from the ring's right-hand point) and
    // length; the 193 degree tick reaches the sight's left edge.
    struct Tick {
        double degrees, length;
    };
    constexpr Tick kTicks[] = {{13, 4.5},  {24, 5.0},  {35, 4.0},  {46, 5.5},  {58, 4.0},
                               {71, 5.0},  {83, 3.5},  {193, 5.8}, {203, 4.5}, {214, 5.0},
                               {226, 4.0}, {239, 5.5}, {251, 4.5}};
    for (const Tick& t : kTicks) {
        const double a = t.degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        b.move_to(kCx + kRadius * c, kCy + kRadius * s);
        b.line_to(kCx + (kRadius + t.length) * c, kCy + (kRadius + t.length) * s);
    }
    b.move_to(-17.85, 16.4); // 138 degrees
    b.line_to(-22, 20.35);
    b.move_to(15.45, -15.4); // 315 degrees
    b.line_to(19.85, -19.6);
    b.set_line(2);
    b.move_to(-28.75, 1.25);
    b.line_to(26.55, 1.25);
    return b.finish(id::kCrosshairRing);
}

// Tip, barbs and a tail with a deep curved notch.
swf::DefineShape orange_arrow() {
    ShapeBuilder b({{solid(0xFFCC66)}, {}});
    b.set_fill0(1);
    b.move_to(-65, 20.45);
    b.curve_to(87.9, 1.4, -52, -21.6);
    b.line_to(39.85, -8.9);
    b.curve_to(35.55, -21.4, 20.45, -34.35);
    b.line_to(65, 1.45);
    b.line_to(20.45, 34.4);
    b.curve_to(36.05, 22.3, 40.1, 9.75);
    b.line_to(-65, 20.45);
    return b.finish(id::kOrangeArrow);
}

// A double chevron with a 1 px black outline.
swf::DefineShape blue_arrow() {
    ShapeBuilder b({{solid(0x3366FF)}, {line(1, 0x000000)}});
    b.set_fill0(1);
    b.set_line(1);
    b.move_to(-43.3, -20.55);
    const double corners[][2] = {{14.3, -3.4}, {1.75, -25.75},  {43.25, 0.75},  {3.9, 25.7},
                                 {14.3, 5.45}, {-42.85, 22.05}, {-19.05, 0.75}, {-43.3, -20.55}};
    for (const auto& c : corners)
        b.line_to(c[0], c[1]);
    return b.finish(id::kBlueArrow);
}

// A rounded rectangle, each corner two quadratic arcs, with a 5 px line.
swf::DefineShape banner() {
    ShapeBuilder b({{solid(0xFFCC00)}, {line(5, 0x000000)}});
    const double x0 = 16, y0 = 17, x1 = 532.95, y1 = 70, r = 10;
    b.set_fill0(1);
    b.set_line(1);
    b.move_to(x0 + r, y0);
    b.line_to(x1 - r, y0);
    b.arc(x1 - r, y0 + r, r, r, 270, 360);
    b.line_to(x1, y1 - r);
    b.arc(x1 - r, y1 - r, r, r, 0, 90);
    b.line_to(x0 + r, y1);
    b.arc(x0 + r, y1 - r, r, r, 90, 180);
    b.line_to(x0, y0 + r);
    b.arc(x0 + r, y0 + r, r, r, 180, 270);
    return b.finish(id::kBanner);
}

swf::DefineShape marker_dot() {
    ShapeBuilder b({{solid(0x9C9C27)}, {}});
    b.set_fill0(1);
    b.move_to(1.5, 9.6);
    b.curve_to(-10, 10.1, -9.3, -1.1);
    b.curve_to(-8.95, -6.35, -4.15, -8.45);
    b.curve_to(-1.9, -9.4, 0, -9.65);
    b.curve_to(13.2, -6.55, 7.85, 5.3);
    b.curve_to(6, 9.4, 1.5, 9.6);
    return b.finish(id::kMarkerDot);
}

swf::DefineShape play_again_hit_box() {
    ShapeBuilder b({{solid(0x993333)}, {line(1, 0x000000)}});
    b.set_fill0(1);
    b.set_line(1);
    b.move_to(-70, -18);
    b.line_to(69.95, -18);
    b.line_to(69.95, 18);
    b.line_to(-70, 18);
    b.line_to(-70, -18);
    return b.finish(id::kPlayAgainHitBox);
}

} // namespace content
