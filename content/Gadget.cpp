// Shape 37: the handheld gadget behind the prompt screen, in stage
// coordinates. Its parts are nested outlines, each fitted to its box and
// tilted a little; a point takes the colour of the innermost part holding
// it, and Regions.h turns the outlines into shared edges.

#include "content/Artwork.h"
#include "content/Regions.h"
#include "content/ShapeBuilder.h"
#include "game/Characters.h"
#include "swf/Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

// Stored fill order.
enum Fill : uint32_t { kBezel = 1, kRim, kBlueKey, kBrownKey, kBody, kDisplay };

// A rounded box as a superellipse |x|^n + |y|^n = 1 on each side: n = 2 an
// ellipse, larger n squarer. The left and right halves may differ.
Polyline rounded(double left_n, double right_n, double top_bulge = 0) {
    Polyline out;
    for (int i = 0; i < 180; ++i) {
        const double a = i * 2 * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        const double n = c >= 0 ? right_n : left_n;
        double x = std::copysign(std::pow(std::abs(c), 2 / n), c);
        double y = std::copysign(std::pow(std::abs(s), 2 / n), s);
        if (y < 0)
            y -= top_bulge * (1 - x * x);
        out.push_back({x, y});
    }
    return closed(out);
}

// A lens: two arcs meeting in points at the left and right.
Polyline lens() {
    Polyline out;
    for (int i = 0; i <= 40; ++i) {
        const double x = -1 + i / 20.0;
        out.push_back({x, -(1 - x * x)});
    }
    for (int i = 39; i > 0; --i) {
        const double x = -1 + i / 20.0;
        out.push_back({x, 0.8 * (1 - x * x)});
    }
    return closed(out);
}

// The display: straight right side, small upper corners, a wide rounded
// lower left.
Polyline display() {
    Polyline out{{-0.9, -1}, {1, -1}, {1, 1}};
    for (int i = 0; i <= 12; ++i) { // lower left, a quarter ellipse
        const double a = (90 + i * 7.5) * std::numbers::pi / 180;
        out.push_back({-0.55 + 0.45 * std::cos(a), 0.45 + 0.55 * std::sin(a)});
    }
    out.push_back({-1, -0.9});
    return closed(out);
}

// Lays a unit outline (-1..1 each way) turned by `degrees` into its box.
Polyline into(Polyline unit, const Box& box, double degrees) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (Pt& p : unit)
        p = Pt{p.x * c - p.y * s, p.x * s + p.y * c};
    Box b{1e9, 1e9, -1e9, -1e9};
    for (Pt p : unit) {
        b.xmin = std::min(b.xmin, p.x), b.xmax = std::max(b.xmax, p.x);
        b.ymin = std::min(b.ymin, p.y), b.ymax = std::max(b.ymax, p.y);
    }
    for (Pt& p : unit)
        p = Pt{box.xmin + (p.x - b.xmin) * (box.xmax - box.xmin) / (b.xmax - b.xmin),
               box.ymin + (p.y - b.ymin) * (box.ymax - box.ymin) / (b.ymax - b.ymin)};
    return unit;
}

// The rim's top edge steps up by 1.8 px from x 240 to 248 and stays up to
// the right end.
Polyline stepped(Polyline rim) {
    for (Pt& p : rim)
        if (p.y < 140)
            p.y -= 1.8 * std::clamp((p.x - 240) / 8, 0.0, 1.0);
    return rim;
}

} // namespace

swf::DefineShape gadget() {
    constexpr double kTilt = -1.5; // degrees, the device lies slightly tilted
    struct Part {
        uint32_t fill;
        Polyline outline;
    };
    // Innermost last: the keys and the display over the bezel over the body
    // over the rim.
    const Part parts[] = {
        {kRim, stepped(into(rounded(3.2, 2.6), {145.5, 91.3, 358.65, 200.75}, kTilt))},
        {kBody, into(rounded(3.4, 2.4, 0.04), {148.65, 94.55, 357.9, 195.9}, kTilt)},
        {kBezel, into(rounded(6, 6), {157.5, 108.3, 342.25, 171.85}, kTilt)},
        {kDisplay, into(display(), {162.5, 114.6, 334.9, 163}, kTilt)},
        {kBlueKey, into(rounded(2.6, 2.6), {175.5, 180, 210.75, 189.75}, kTilt)},
        {kBrownKey, into(lens(), {229.35, 173, 270.9, 188.7}, kTilt)},
        {kBrownKey, into(rounded(4, 4, 0.3), {281.6, 172, 313.45, 184.3}, kTilt)},
    };
    std::vector<Polyline> borders;
    for (const Part& p : parts)
        borders.push_back(p.outline);
    auto colour = [&](Pt point) {
        uint32_t fill = 0;
        for (const Part& p : parts)
            if (inside(p.outline, point))
                fill = p.fill;
        return fill;
    };
    ShapeBuilder b({{solid(0xCC6600), solid(0xCCCCCC), solid(0x3399CC), solid(0x993300),
                     solid(0x999999), solid(0xFF9900)},
                    {}});
    emit(b, coloured_edges(borders, colour));
    swf::DefineShape shape = b.finish(game::id::kGadget);
    // The stored box reaches past the rim on the left, right and bottom, as
    // far as the control points of the original outline did.
    shape.bounds = swf::Rect{swf::px_to_twips(142.15), swf::px_to_twips(364.9),
                             swf::px_to_twips(89.5), swf::px_to_twips(204.9)};
    return shape;
}

} // namespace content
