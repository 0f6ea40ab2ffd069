// The union of a style's outlines as a boundary: the region it bounds has
// the area of the union (overlaps counted once, holes left out), and it
// gives up, leaving the outlines to the walk, on outlines too large or
// damaged to unite. That the pixels drawn from it are the walk's is shown
// in StrokeMethodTests.cpp.

#include "player/raster/StrokeBoundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace raster;
using movie::Point;

OutlineLoop box(double x0, double y0, double x1, double y1,
                LoopWinding winding = LoopWinding::LikeStrokes) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, winding};
}

OutlineLoop turned(OutlineLoop loop, double degrees) {
    double const a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    for (Point& p : loop.points)
        p = {50 + p.x * c - p.y * s, 40 + p.x * s + p.y * c};
    return loop;
}

// The area the boundary encloses, winding +1 inside: each edge's mean x
// times its signed height.
double enclosed_area(const std::vector<BoundaryEdge>& edges) {
    double area = 0;
    for (BoundaryEdge const& e : edges)
        area += 0.5 * (e.from.x + e.to.x) * (e.to.y - e.from.y);
    return area;
}

TEST(RenderStrokeBoundary, EnclosesTheUnionOfTheOutlinesOnce) {
    struct Case {
        const char* what;
        std::vector<OutlineLoop> loops;
        double area;
    };
    const Case cases[] = {
        {"one box", {box(0, 0, 4, 4)}, 16},
        {"two boxes overlapping", {box(0, 0, 4, 4), box(2, 1, 6, 5)}, 26},
        {"a box inside another", {box(0, 0, 10, 10), box(2, 2, 4, 4)}, 100},
        {"the same box twice", {box(0, 0, 4, 4), box(0, 0, 4, 4)}, 16},
        {"boxes apart", {box(0, 0, 2, 2), box(5, 5, 8, 6)}, 7},
        // Two loops wound opposite ways, as a closed line's two sides.
        {"a ring",
         {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, LoopWinding::AsGiven},
          {{{3, 3}, {3, 7}, {7, 7}, {7, 3}}, LoopWinding::AsGiven}},
         84},
        {"a cross", {box(0, 4, 10, 6), box(4, 0, 6, 10)}, 36},
        // Turned, the arms cross inside bands, off every corner's height.
        {"a cross turned", {turned(box(-5, -1, 5, 1), 30), turned(box(-1, -5, 1, 5), 30)}, 36},
        {"three bars crossing at odd angles",
         {turned(box(-6, -1, 6, 1), 10), turned(box(-6, -1, 6, 1), 70),
          turned(box(-6, -1, 6, 1), 130)},
         // Each pair overlaps in a rhombus, all three in a hexagon.
         3 * 24 - 3 * 4 / std::sin(std::numbers::pi / 3) + 2 * std::sqrt(3.0)},
    };
    for (Case const& c : cases) {
        std::vector<std::span<const OutlineLoop>> outlines;
        for (OutlineLoop const& loop : c.loops)
            outlines.emplace_back(&loop, 1);
        auto const edges = union_boundary(outlines);
        ASSERT_TRUE(edges.has_value()) << c.what;
        EXPECT_NEAR(enclosed_area(*edges), c.area, 1e-9) << c.what;
    }
}

TEST(RenderStrokeBoundary, LeavesOutlinesTooLargeOrDamagedToTheWalk) {
    // A zig-zag of more edges than it unites.
    OutlineLoop zigzag;
    for (std::size_t i = 0; i <= kBoundaryEdges; ++i)
        zigzag.points.push_back({static_cast<double>(i % 2 ? 10 : 0), static_cast<double>(i)});
    std::vector<std::span<const OutlineLoop>> too_many{{&zigzag, 1}};
    EXPECT_FALSE(union_boundary(too_many).has_value());

    OutlineLoop damaged = box(0, 0, 4, 4);
    damaged.points[2].x = std::nan("");
    std::vector<std::span<const OutlineLoop>> broken{{&damaged, 1}};
    EXPECT_FALSE(union_boundary(broken).has_value());

    // Many long edges all crossing one another: the bands would grow with
    // the square of their number.
    OutlineLoop star;
    for (int i = 0; i < 4000; ++i) {
        double const a = i * 2 * std::numbers::pi * 1999 / 4000;
        star.points.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
    }
    std::vector<std::span<const OutlineLoop>> crossing{{&star, 1}};
    EXPECT_FALSE(union_boundary(crossing).has_value());
}

} // namespace
