// The rasterizer's promises: neighbouring regions meet without a seam at any
// scale, fills go where the edge model puts them, coverage is exact at
// fractional edges, lines are at least a pixel wide, colour transforms and
// clipping behave.

#include "Fixtures.h"

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"
#include "player/render/DrawShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>

using namespace raster;
using namespace render;
using fixtures::PathBuilder;
using fixtures::rgb;
using movie::ColorTransform;
using movie::Matrix;
using movie::Point;

namespace {

// Opaque, full green makes both kinds of measurement simple: where a shape has no green of its
// own, any green left in a pixel is background showing through, and the green that is missing is
// the share of the pixel the shape covers.
Pixel const kGreen = premultiplied(0, 255, 0, 255);

Bitmap canvas(int width, int height, Pixel background = kGreen) {
    Bitmap bitmap(width, height);
    bitmap.fill(background);
    return bitmap;
}

// Each call starts from a fresh green bitmap and a fresh Rasterizer and passes no FlattenCache, so
// nothing carries over between calls and two results can be compared pixel by pixel.
Bitmap drawn(const movie::ShapeGeometry& geometry, const Matrix& matrix, int width, int height,
             const ColorTransform& color = {}) {
    Bitmap bitmap = canvas(width, height);
    Rasterizer rasterizer;
    draw_shape(geometry, matrix, color, bitmap, rasterizer);
    return bitmap;
}

} // namespace

TEST(RenderRaster, NeighbouringRegionsShowNoBackgroundAtAnyScale) {
    auto const geometry = fixtures::mosaic();
    struct Case {
        double scale;
        double angle;
        double shift = 0; // moves the shape partly off the target's top left
    };
    for (auto const& c :
         {Case{0.03, 0}, Case{0.05, 0}, Case{0.1, 0.3}, Case{0.25, 0}, Case{0.5, 1.1},
          Case{0.727, 0}, Case{1, 0}, Case{1, 0.5}, Case{1.5, 0}, Case{2.5, 2.0}, Case{4, 0},
          Case{8, 0}, Case{1, 0.2, -60}, Case{3, 0, -200}}) {
        double const s = c.scale;
        // The square is 100 units a side, so its diagonal is about 141.4 units; 145 units plus 4
        // pixels leaves room for it at any angle. At scale 1 the target is 149 pixels wide, at
        // 0.03 it is 9.
        int const size = static_cast<int>(std::ceil(145 * s)) + 4;
        // The rightmost matrix applies first: the square's middle (50, 50) goes to the origin, is
        // scaled and turned there, then moves near the target's middle. The odd fractions keep
        // borders off the pixel grid, where a seam could not show. At scale 1 the middle lands on
        // (74.87, 75.11).
        Matrix const m = Matrix{s * std::cos(c.angle),       s * std::sin(c.angle),
                                -s * std::sin(c.angle),      s * std::cos(c.angle),
                                size / 2.0 + 0.37 + c.shift, size / 2.0 + 0.61 + c.shift} *
                         Matrix::translation(-50, -50);
        Bitmap const bitmap = drawn(geometry, m, size, size);
        // The inverse takes pixels back to shape units, so the test decides what lies inside
        // without asking the rasterizer. The assertion must come before the loops, which
        // dereference the result.
        auto const inverse = m.inverse();
        ASSERT_TRUE(inverse);
        int inside = 0, leaks = 0, worst = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // A pixel lies inside the square when all its corners do.
                bool all = true;
                // The square is convex, so four corners inside mean the whole pixel is inside and
                // must be fully covered. Pixels cut by the outer border are skipped, since
                // background rightly shows in them.
                for (Point corner : {Point{double(x), double(y)}, Point{x + 1.0, double(y)},
                                     Point{double(x), y + 1.0}, Point{x + 1.0, y + 1.0}}) {
                    Point const local = inverse->apply(corner);
                    all = all && local.x >= 0 && local.x <= 100 && local.y >= 0 && local.y <= 100;
                }
                if (!all)
                    continue;
                ++inside;
                int const green = bitmap.at(x, y).g;
                worst = std::max(worst, green);
                // One level of green is allowed for rounding. More than that means two
                // neighbouring regions left part of the pixel uncovered between them. The count
                // relies on the mosaic's own colours being free of green.
                leaks += green > 1;
            }
        }
        // Without an inside pixel the leak check would pass on nothing, which the shifted cases
        // could cause. With scale 3 and shift -200 the target is 439 wide and the square spans
        // about -130 to 170, so part of it remains in view.
        EXPECT_GT(inside, 0) << "scale " << s;
        EXPECT_EQ(leaks, 0) << "scale " << s << " angle " << c.angle << ": worst green " << worst;
    }
}

TEST(RenderRaster, FillsFollowTheEdgeModelIncludingHoles) {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{rgb(255, 0, 0)}, {rgb(0, 0, 255)}};
    PathBuilder p(layer);
    // The outline runs clockwise on screen, with y pointing down, so the inside is on the right of
    // travel and goes in the second argument; the first is the fill on the left, 0 for none. The
    // style changes midway because the top and bottom sides belong to region 1 up to x 10 and to
    // region 2 beyond it.
    p.move(0, 0).styles(0, 1).line(10, 0).styles(0, 2).line(20, 0).line(20, 10).line(10, 10);
    p.styles(0, 1).line(0, 10).line(0, 0);
    p.move(10, 0).styles(2, 1).line(10, 10); // shared border: 1 on the left, 2 on the right
    // This path is clockwise too, but with the sides swapped: fill 1 lies on the left, outside the
    // small square, and nothing on the right, inside it. That is all that makes it a hole.
    p.move(3, 3).styles(1, 0).line(7, 3).line(7, 7).line(3, 7).line(3, 3); // a hole in region 1
    // At scale 2 the shared border falls exactly on column 20, so columns 19 and 20 are each
    // wholly in one region and can be compared exactly. The hole covers pixels 6 to 14 both ways,
    // with (10, 10) well inside.
    Bitmap const bitmap = drawn(geometry, Matrix::scale(2, 2), 40, 20);
    EXPECT_EQ(bitmap.at(1, 1), premultiplied(255, 0, 0, 255));
    EXPECT_EQ(bitmap.at(30, 10), premultiplied(0, 0, 255, 255));
    EXPECT_EQ(bitmap.at(10, 10), kGreen) << "the hole shows the background";
    EXPECT_EQ(bitmap.at(19, 10), premultiplied(255, 0, 0, 255));
    EXPECT_EQ(bitmap.at(20, 10), premultiplied(0, 0, 255, 255));
}

TEST(RenderRaster, ManyFillsSideBySideEachShowTheirColourWithoutASeam) {
    // Strips of distinct fills sharing their borders, at fractional columns;
    // past 63 fills a column's fills are no longer tracked one by one.
    for (int strips : {3, 40, 70}) {
        movie::ShapeGeometry geometry;
        auto& layer = geometry.layers.emplace_back();
        // No strip has any green, so green in the result can only be background. The other
        // channels stay in a byte's range: at the last of 70 strips, i = 69, red is 227 and blue
        // 43.
        auto colour = [](int i) { return rgb(uint8_t(3 * i + 20), 0, uint8_t(250 - 3 * i)); };
        for (int i = 0; i < strips; ++i)
            layer.fills.push_back({colour(i)});
        PathBuilder p(layer);
        // Each strip adds its top edge going right and its bottom edge going left, so its fill is
        // on the right of both. Its left edge goes down, with this strip on the left of travel and
        // the one before it on the right. Borders are thus stored once, with both fills, and only
        // the last right side needs an edge of its own after the loop.
        for (int i = 0; i < strips; ++i) {
            auto const fill = uint32_t(i + 1);
            p.move(i, 0).styles(0, fill).line(i + 1, 0);
            p.move(i + 1, 10).styles(0, fill).line(i, 10);
            p.move(i, 0).styles(fill, i == 0 ? 0 : fill - 1).line(i, 10);
        }
        p.move(strips, 0).styles(0, uint32_t(strips)).line(strips, 10);
        // Strip i covers x from 2.5i + 0.3 to 2.5i + 2.8, so borders fall at 0.3, 2.8, 5.3 and so
        // on, inside pixels rather than between them. The rows run from 0.5 to 10.5, which is why
        // the leak check stays within rows 2 to 9.
        Matrix const m{2.5, 0, 0, 1, 0.3, 0.5};
        Bitmap const bitmap = drawn(geometry, m, static_cast<int>(2.5 * strips) + 2, 12);
        int leaks = 0;
        for (int y = 2; y < 10; ++y)
            for (int x = 1; x < static_cast<int>(2.5 * strips); ++x)
                leaks += bitmap.at(x, y).g > 1 || bitmap.at(x, y).a != 255;
        EXPECT_EQ(leaks, 0) << strips << " strips";
        for (int i = 0; i < strips; ++i) {
            // This is the first column wholly inside the strip. Strip 1 starts at 2.8 and ends at
            // 5.3, so column 3 is its own; a width of 2.5 pixels leaves room for at least one such
            // column wherever the strip starts.
            int const x = static_cast<int>(std::ceil(2.5 * i + 0.3));
            swf::Rgba const c = colour(i);
            EXPECT_EQ(bitmap.at(x, 5), premultiplied(c.r, c.g, c.b, 255))
                << "strip " << i << " of " << strips;
        }
    }
}

TEST(RenderRaster, LaterLayerCoversTheEarlierOne) {
    movie::ShapeGeometry geometry;
    for (uint8_t red : {uint8_t(10), uint8_t(250)}) {
        auto& layer = geometry.layers.emplace_back();
        layer.fills = {{rgb(red, 0, 0)}};
        PathBuilder(layer).move(0, 0).styles(0, 1).line(10, 0).line(10, 10).line(0, 10).line(0, 0);
    }
    // Both layers hold the same square, so only their order decides the pixel: 250 is the second
    // layer's red, 10 would be the first's.
    EXPECT_EQ(drawn(geometry, {}, 10, 10).at(5, 5).r, 250);
}

TEST(RenderRaster, CoverageAtFractionalEdgesIsTheCoveredArea) {
    // A rectangle from x 2.25 to 6.75 and y 1.5 to 3: edge pixels carry the
    // covered fraction of white over black.
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{rgb(255, 255, 255)}};
    PathBuilder(layer)
        .move(2.25, 1.5)
        .styles(0, 1)
        .line(6.75, 1.5)
        .line(6.75, 3)
        .line(2.25, 3)
        .line(2.25, 1.5);
    // White over black makes the red channel read directly as 255 times the coverage.
    Bitmap bitmap = canvas(8, 4, premultiplied(0, 0, 0, 255));
    Rasterizer rasterizer;
    draw_shape(geometry, {}, {}, bitmap, rasterizer);
    struct Case {
        int x, y;
        double covered;
    };
    // The expected value is covered width times covered height. Pixel (2, 2) is covered from x
    // 2.25 to 3 over its full height, 0.75; pixel (2, 1) also only from y 1.5 down, 0.75 * 0.5 =
    // 0.375. Row 3 starts where the rectangle ends and gets nothing.
    for (auto const& c : {Case{2, 2, 0.75}, Case{4, 2, 1.0}, Case{6, 2, 0.75}, Case{4, 1, 0.5},
                          Case{2, 1, 0.375}, Case{6, 1, 0.375}, Case{1, 2, 0}, Case{4, 3, 0}}) {
        EXPECT_NEAR(bitmap.at(c.x, c.y).r, 255 * c.covered, 1.0) << c.x << "," << c.y;
    }
}

TEST(RenderRaster, AnyVisibleLineIsAtLeastOnePixelWide) {
    struct Case {
        double width;
        double scale;
    };
    for (auto const& c : {Case{0.05, 1}, Case{0, 1}, Case{1, 0.1}, Case{3, 1}}) {
        movie::ShapeGeometry geometry;
        auto& layer = geometry.layers.emplace_back();
        layer.lines = {{c.width, rgb(0, 0, 0)}};
        // Dividing by the scale puts the line at x 10.5 on the target in each case, the middle of
        // column 10, running from row 0 to 20. Row 10, where the ink is summed, is therefore far
        // from both caps.
        PathBuilder(layer)
            .move(10.5 / c.scale, 0)
            .styles(0, 0, 1)
            .line(10.5 / c.scale, 20 / c.scale);
        Bitmap const bitmap = drawn(geometry, Matrix::scale(c.scale, c.scale), 21, 21);
        // Ink across row 10: the line's device width (green removed).
        double ink = 0;
        for (int x = 0; x < 21; ++x)
            ink += (255 - bitmap.at(x, 10).g) / 255.0;
        // Width 1 at scale 0.1 would be a tenth of a pixel and is expected to be drawn as one;
        // even width 0 gets a full pixel. Width 3 is above the minimum and stays 3.
        double const expected = std::max(1.0, c.width * c.scale);
        EXPECT_NEAR(ink, expected, 0.03) << "width " << c.width << " scale " << c.scale;
    }
}

// A ring of many straight pieces covers the area between its two circles,
// however short its pieces and whichever way its outline is drawn (united
// once and kept, or walked as drawn): slight turns join where the sides
// meet, sharper ones round, and neither folds back over itself.
TEST(RenderRaster, ARingOfManyPiecesCoversTheAreaBetweenItsCircles) {
    struct Case {
        double radius, width;
        int pieces;
    };
    // The cases range from pieces much shorter than a pixel (4000 around radius 30, about 0.05
    // each) to turns of 6 degrees (60 pieces). In the last one half the width, 5, exceeds the
    // radius, 3, so the ring closes into a disc.
    for (auto const& c : {Case{30, 1, 400}, Case{30, 6, 4000}, Case{20, 12, 60}, Case{8, 14, 900},
                          Case{3, 10, 200}}) {
        movie::ShapeGeometry geometry;
        auto& layer = geometry.layers.emplace_back();
        layer.lines = {{c.width, rgb(0, 0, 0)}};
        double const cx = 50.3, cy = 49.6;
        PathBuilder path(layer);
        path.move(cx + c.radius, cy).styles(0, 0, 1);
        for (int i = 1; i <= c.pieces; ++i) {
            double const a = 2 * std::numbers::pi * i / c.pieces;
            path.line(cx + c.radius * std::cos(a), cy + c.radius * std::sin(a));
        }
        // The polygon's own area between its offset sides, near enough the
        // circles' for these many pieces.
        double const outer = c.radius + c.width / 2, inner = std::max(0.0, c.radius - c.width / 2);
        // The inner radius is held at 0 because squaring a negative one would take area away:
        // radius 3 and width 10 would give -2 and lose 4 * pi. Held at 0, the disc has radius 8
        // and an area of about 201, and the tolerance of 0.3 percent is about 0.6 of a pixel.
        double const expected = std::numbers::pi * (outer * outer - inner * inner);
        // Passing a cache or a null pointer selects how the outline is drawn. Bitmap, rasterizer
        // and cache are made anew for each pass, so neither way can lean on the other's result.
        for (bool const kept : {true, false}) {
            Bitmap bitmap = canvas(101, 101);
            Rasterizer rasterizer;
            FlattenCache cache;
            draw_shape(geometry, {}, {}, bitmap, rasterizer, kept ? &cache : nullptr);
            double ink = 0;
            for (int y = 0; y < bitmap.height(); ++y)
                for (int x = 0; x < bitmap.width(); ++x)
                    ink += (255 - bitmap.at(x, y).g) / 255.0;
            EXPECT_NEAR(ink, expected, 0.003 * expected)
                << "radius " << c.radius << " width " << c.width << " in " << c.pieces
                << (kept ? " pieces, united" : " pieces, walked");
        }
    }
}

TEST(RenderRaster, RoundCapsAndJoinsReachHalfTheWidthAroundThePoints) {
    auto const geometry = fixtures::zigzag_line(8);
    Bitmap const bitmap = drawn(geometry, {}, 160, 80);
    // The cap at (10, 10) covers the pixel 2.5 px before the start, not the
    // corner of its box.
    EXPECT_LT(bitmap.at(7, 9).g, 3);
    EXPECT_GT(bitmap.at(3, 3).g, 245);
    // The join at (70, 15): a round corner 4 px above the vertex.
    EXPECT_LT(bitmap.at(69, 11).g, 60);
    // The round corner's top is at y 11 and row 8 ends at y 9, so this pixel must keep its
    // background. A join that ran on to a point above the vertex could reach it.
    EXPECT_GT(bitmap.at(69, 8).g, 245);
}

TEST(RenderRaster, ColourTransformMultipliesAddsAndHides) {
    movie::ShapeGeometry geometry;
    auto& layer = geometry.layers.emplace_back();
    layer.fills = {{rgb(100, 200, 40)}};
    PathBuilder(layer).move(0, 0).styles(0, 1).line(4, 0).line(4, 4).line(0, 4).line(0, 0);

    ColorTransform tint;
    tint.mult = {0.5, 1, 1, 1};
    tint.add = {0, -200, 100, 0};
    // Multiplication comes first, then the addition in units of 0 to 255: red 100 * 0.5 = 50,
    // green 200 - 200 = 0, blue 40 + 100 = 140.
    EXPECT_EQ(drawn(geometry, {}, 4, 4, tint).at(1, 1), premultiplied(50, 0, 140, 255));

    ColorTransform hidden;
    hidden.mult = {1, 1, 1, 0};
    Bitmap const untouched = drawn(geometry, {}, 4, 4, hidden);
    EXPECT_EQ(untouched.at(1, 1), kGreen);

    ColorTransform half;
    half.mult = {1, 1, 1, 0.5};
    // Halved alpha blends the fill with the background: red is 100 * 0.5 = 50, as the background
    // has none. The result stays opaque because what lies beneath is.
    Pixel const p = drawn(geometry, {}, 4, 4, half).at(1, 1);
    EXPECT_NEAR(p.r, 50, 1);
    EXPECT_NEAR(p.g, 228, 1); // 100 + 255 * 0.5
    EXPECT_EQ(p.a, 255);

    // Composition: the parent applies after the child.
    ColorTransform parent;
    parent.mult = {2, 1, 1, 1};
    ColorTransform child;
    child.add = {10, 0, 0, 0};
    // The child gives 20 + 10 = 30 and the parent doubles it to 60. The other order would give 20
    // * 2 + 10 = 50, so the value tells the two apart.
    EXPECT_EQ((parent * child).apply(rgb(20, 0, 0)).r, 60);
}

TEST(RenderRaster, ShapesFarOffTheTargetOrWithDamagedMatricesDrawNothing) {
    auto const geometry = fixtures::mosaic();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // The first two move the shape clear of the target; the rest put coordinates far past what an
    // integer holds, or make them NaN or infinite. A NaN scale compares false with 1e12 below, so
    // that case must leave the bitmap wholly untouched.
    for (Matrix const& m :
         {Matrix::translation(1e7, 0), Matrix::translation(-500, -500), Matrix::scale(1e12, 1e12),
          Matrix::scale(1e300, 1e300), Matrix{1e300, -1e300, 1e300, 1e300, -1e300, 0},
          Matrix{nan, 0, 0, 1, 0, 0},
          Matrix{1, 0, 0, 1, std::numeric_limits<double>::infinity(), 0}}) {
        Bitmap const bitmap = drawn(geometry, m, 50, 50);
        int changed = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x)
                changed += !(bitmap.at(x, y) == kGreen);
        // A huge scale covers everything or is refused; the others touch nothing.
        if (m.a >= 1e12)
            EXPECT_TRUE(changed == 0 || changed == 2500);
        else
            EXPECT_EQ(changed, 0) << m.tx;
    }
}

TEST(RenderRaster, ShapesPastTheTargetsSidesDrawTheirPartInsideAsAWiderTargetDoes) {
    // Edges right of the target are dropped and edges left of it become
    // upright edges just outside: the part inside must not change, for
    // fills of several colours, one-colour fills and strokes alike.
    struct Case {
        const char* name;
        movie::ShapeGeometry geometry;
        double scale;
    };
    Case const cases[] = {{"mosaic", fixtures::mosaic(), 1.3},
                          {"arrow", fixtures::curved_arrow(), 1.1},
                          {"line", fixtures::zigzag_line(5), 1.0}};
    constexpr int kMargin = 200, kWidth = 60, kHeight = 140;
    for (auto const& c : cases) {
        for (double x : {-150.3, -75.6, -20.2, 10.4, 35.7}) {
            // The name is wrapped in std::string because comparing two char pointers would compare
            // addresses, not text.
            Matrix const m =
                Matrix{c.scale, 0, 0, c.scale, x, 20.6} *
                (std::string(c.name) == "arrow" ? Matrix::translation(65, 35) : Matrix{});
            Bitmap const narrow = drawn(c.geometry, m, kWidth, kHeight);
            // The margin is a whole number of pixels, so edges cut pixels at the same fractions in
            // both drawings and column px of the narrow one matches column px + 200 of the wide
            // one.
            Bitmap const wide = drawn(c.geometry, Matrix::translation(kMargin, 0) * m,
                                      kWidth + 2 * kMargin, kHeight);
            int worst = 0, inked = 0;
            for (int py = 0; py < kHeight; ++py) {
                for (int px = 0; px < kWidth; ++px) {
                    Pixel const a = narrow.at(px, py), b = wide.at(px + kMargin, py);
                    inked += !(a == kGreen);
                    worst = std::max(
                        {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                }
            }
            EXPECT_LE(worst, 1) << c.name << " at x " << x;
            // At x -150.3 a shape may lie wholly left of the target: the mosaic, 100 units at
            // scale 1.3, ends near -20. The other positions must leave ink, or two empty pictures
            // would pass as equal.
            if (x > -100) {
                EXPECT_GT(inked, 0) << c.name << " at x " << x;
            }
        }
    }
}

TEST(RenderRaster, MorphAtItsEndsDrawsLikeTheOutlinesThemselves) {
    swf::DefineMorphShape morph;
    morph.fills.push_back({swf::FillStyle::kSolid, rgb(255, 0, 0), rgb(0, 0, 255)});
    swf::StyleChange start;
    // Morph records are in twips, 20 to a pixel, and hold steps from the last point, while
    // PathBuilder below takes absolute pixels. The curve {0, 400, -400, 0} from (20, 0) has its
    // control point at (20, 20) and ends at (0, 20).
    start.move_to = swf::StyleChange::MoveTo{0, 0};
    start.fill_style1 = 1;
    morph.start_edges = {start, swf::StraightEdge{400, 0}, swf::CurvedEdge{0, 400, -400, 0},
                         swf::StraightEdge{0, -400}};
    // The end outline brings only its own starting point, 100 twips or 5 pixels in. It names no
    // fill, so the one set in the start edges has to serve for both ends.
    swf::StyleChange end_move;
    end_move.move_to = swf::StyleChange::MoveTo{100, 100};
    morph.end_edges = {end_move, swf::StraightEdge{600, 0}, swf::CurvedEdge{-100, 600, -500, -100},
                       swf::StraightEdge{0, -500}};

    movie::ShapeGeometry start_shape, end_shape;
    {
        auto& layer = start_shape.layers.emplace_back();
        layer.fills = {{rgb(255, 0, 0)}};
        PathBuilder(layer).move(0, 0).styles(0, 1).line(20, 0).curve(20, 20, 0, 20).line(0, 0);
    }
    {
        auto& layer = end_shape.layers.emplace_back();
        layer.fills = {{rgb(0, 0, 255)}};
        PathBuilder(layer).move(5, 5).styles(0, 1).line(35, 5).curve(30, 35, 5, 30).line(5, 5);
    }
    EXPECT_EQ(fixtures::max_difference(drawn(movie::decode_morph(morph, 0), {}, 40, 40),
                                       drawn(start_shape, {}, 40, 40)),
              0);
    EXPECT_EQ(fixtures::max_difference(drawn(movie::decode_morph(morph, 65535), {}, 40, 40),
                                       drawn(end_shape, {}, 40, 40)),
              0);
    // Halfway, the colour is halfway too.
    Pixel const middle = drawn(movie::decode_morph(morph, 32768), {}, 40, 40).at(10, 10);
    // Ratio 32768 of 65535 is a hair past one half, so red falls to about 127.5 and blue rises to
    // the same. The tolerance of 1 leaves the rounding open.
    EXPECT_NEAR(middle.r, 127, 1);
    EXPECT_NEAR(middle.b, 128, 1);
}

TEST(RenderRaster, DamagedShapesDecodeDrawAndHitTestWithoutFault) {
    // Random records: style indices past every array, huge and tiny deltas,
    // style sets appearing anywhere. Nothing may crash, hang or read past an
    // array; the drawing stays inside the target.
    std::mt19937 random(20261222);
    // Both bounds are included. The generator is captured by reference, so each call moves it on,
    // and its fixed seed makes a failing round come back on the next run with the same standard
    // library.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 200; ++round) {
        swf::DefineShape shape;
        shape.version = 2;
        for (int i = pick(0, 4); i > 0; --i)
            shape.shape.styles.fills.push_back(
                {swf::FillStyle::kSolid, rgb(uint8_t(pick(0, 255)), 0, 0)});
        for (int i = pick(0, 2); i > 0; --i)
            shape.shape.styles.lines.push_back({uint16_t(pick(0, 400)), rgb(0, 0, 0)});
        // A round is either all small or all huge: steps of up to 1 pixel, or of up to 10000, with
        // moves ten times as far.
        int const scale = pick(0, 1) ? 20 : 200000;
        for (int i = pick(0, 60); i > 0; --i) {
            switch (pick(0, 3)) {
            case 0: {
                swf::StyleChange change;
                if (pick(0, 1))
                    change.move_to = swf::StyleChange::MoveTo{pick(-scale * 10, scale * 10),
                                                              pick(-scale * 10, scale * 10)};
                // At most 4 fills and 2 lines were added above, so indices up to 6 and 3 regularly
                // point past the arrays.
                change.fill_style0 = uint32_t(pick(0, 6));
                change.fill_style1 = uint32_t(pick(0, 6));
                change.line_style = uint32_t(pick(0, 3));
                // About one style change in six brings a new set of one fill and one line, so
                // indices valid under the old set can be out of range under the new one.
                if (pick(0, 5) == 0)
                    change.new_styles = swf::StyleSet{{swf::FillStyle{}}, {swf::LineStyle{}}};
                shape.shape.records.push_back(change);
                break;
            }
            case 1:
            case 2:
                shape.shape.records.push_back(
                    swf::StraightEdge{pick(-scale, scale), pick(-scale, scale)});
                break;
            default:
                shape.shape.records.push_back(
                    swf::CurvedEdge{pick(-scale, scale), pick(-scale, scale), pick(-scale, scale),
                                    pick(-scale, scale)});
            }
        }
        auto const geometry = movie::decode_shape(shape);
        for (auto const& layer : geometry.layers) {
            for (auto const& edge : layer.edges) {
                // Indices count from 1, with 0 for none, so one equal to the array's size is still
                // valid. Drawing and hit testing below rely on decoding having left nothing
                // larger.
                ASSERT_LE(edge.fill0, layer.fills.size());
                ASSERT_LE(edge.fill1, layer.fills.size());
                ASSERT_LE(edge.line, layer.lines.size());
            }
        }
        // The scale runs from 0.001 to 1000 in powers of ten, and the skews from -0.5 to 0.5, so
        // at small scales the skew outweighs the scale.
        double const s = std::pow(10.0, pick(-3, 3));
        Bitmap const bitmap = drawn(
            geometry,
            Matrix{s, 0.1 * pick(-5, 5), 0.1 * pick(-5, 5), s, double(pick(-50, 80)), 7.5}, 64, 48);
        EXPECT_EQ(bitmap.width(), 64);
        // The answers are thrown away, as random outlines have no known inside; what is tested is
        // that each call returns.
        for (int k = 0; k < 20; ++k)
            (void)movie::contains(geometry, {double(pick(-200, 200)), double(pick(-200, 200))});
    }
}
