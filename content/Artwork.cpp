#include "content/Artwork.h"

#include "content/ShapeBuilder.h"
#include "game/Characters.h"

namespace content {

namespace id = game::id;

namespace {

constexpr uint32_t kRimFace = 0xCCCC33;
constexpr uint32_t kRimEdge = 0x9C9C27;
constexpr uint32_t kWell = 0xFFCC66;
constexpr uint32_t kWellLip = 0xFFBD35;

// A filled ellipse inscribed in a box, the region on the left of its
// clockwise outline.
void ellipse(ShapeBuilder& b, double xmin, double ymin, double xmax, double ymax, uint32_t fill) {
    double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2, rx = (xmax - xmin) / 2, ry = (ymax - ymin) / 2;
    b.set_fill0(fill);
    b.set_fill1(0);
    b.move_to(cx + rx, cy);
    b.arc(cx, cy, rx, ry, 0, 360);
}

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

std::vector<swf::DefineShape> shards() {
    struct Shard {
        uint16_t id;
        double xmin, ymin, xmax, ymax;
        std::vector<uint32_t> fills;
    };
    const Shard list[] = {
        {id::kShard[0], -43.9, -23.8, 43.9, 23.8, {kWell, kRimFace, kWellLip, kRimEdge}},
        {id::kShard[1], -36.95, -17.45, 36.9, 22.6, {kWell, kRimFace, kWellLip, kRimEdge}},
        {id::kShard[2], -32.85, -19.45, 32.85, 19.45, {kRimEdge, kRimFace, kWellLip, kWell}},
        {id::kShard[3], -25.45, -18.65, 25.5, 18.6, {kRimFace, kWell, kRimEdge}},
        {id::kShard[4], -33.05, -11.35, 33.1, 11.35, {kRimFace, kWell}},
    };
    std::vector<swf::DefineShape> out;
    for (const Shard& s : list) {
        swf::StyleSet styles;
        for (uint32_t f : s.fills)
            styles.fills.push_back(solid(f));
        ShapeBuilder b(styles);
        uint32_t face = 1;
        for (std::size_t i = 0; i < s.fills.size(); ++i)
            if (s.fills[i] == kRimFace)
                face = static_cast<uint32_t>(i + 1);
        ellipse(b, s.xmin, s.ymin, s.xmax, s.ymax, face);
        out.push_back(b.finish(s.id));
    }
    return out;
}

swf::DefineShape crosshair_ring() {
    ShapeBuilder b({{}, {line(1.25, 0x000000), line(1.25, 0x000000)}});
    b.set_line(1);
    b.move_to(-0.8 + 23, 0.9);
    b.arc(-0.8, 0.9, 23, 23, 0, 360);
    b.move_to(-1.55, -27.45);
    b.line_to(-1.55, 27.7);
    b.set_line(2);
    b.move_to(-28.75, 1.25);
    b.line_to(26.55, 1.25);
    return b.finish(id::kCrosshairRing);
}

swf::DefineShape title_lettering() {
    // Shadow set, then face set, each a plain block for the word box.
    ShapeBuilder b({{solid(0x000000)}, {}});
    ellipse(b, -175.7, -29.1, 178, 26.95, 1);
    b.new_styles({{solid(0x993300)}, {}});
    ellipse(b, -178, -27, 175.7, 29.15, 1);
    return b.finish(id::kTitleLettering, 2);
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
    const double corners[][2] = {{14.3, -3.4}, {1.75, -25.75}, {43.25, 0.75}, {3.9, 25.7},
                                 {14.3, 5.45}, {-42.85, 22.05}, {-19.05, 0.75}, {-43.3, -20.55}};
    for (const auto& c : corners)
        b.line_to(c[0], c[1]);
    return b.finish(id::kBlueArrow);
}

swf::DefineShape gadget() {
    ShapeBuilder b({{solid(0xCC6600), solid(0xCCCCCC), solid(0x3399CC), solid(0x993300), solid(0x999999),
                     solid(0xFF9900)},
                    {}});
    ellipse(b, 142.15, 89.5, 364.9, 204.9, 2);
    return b.finish(id::kGadget);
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
