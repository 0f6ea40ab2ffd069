/*
 * Builds small SWF shapes, glyphs and morphs by hand and checks the geometry decoded from them,
 * then the point tests and bounds computed on it. The helpers take whole pixels and emit twips;
 * edges written out directly are in twips, or in em units for the glyph. Records act as pen
 * commands: a move is absolute, an edge starts where the last one ended, and a selected style
 * holds until changed, so their order decides the result. One fixture serves both the containment
 * and the outline bounds tests, so a change to its layout shifts the expected numbers in both.
 */
#include "player/movie/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <vector>

using movie::Point;

namespace {

constexpr int kPx = 20; // twips per pixel

// Sets only the position, so styles selected earlier stay in force after the move.
swf::StyleChange move(int x, int y) {
    swf::StyleChange change;
    change.move_to = swf::StyleChange::MoveTo{x * kPx, y * kPx};
    return change;
}

// An absent value keeps the style in force, while 0 selects none. Other values are indices counted
// from 1.
swf::StyleChange styles(std::optional<uint32_t> fill0, std::optional<uint32_t> fill1,
                        std::optional<uint32_t> line) {
    swf::StyleChange change;
    change.fill_style0 = fill0;
    change.fill_style1 = fill1;
    change.line_style = line;
    return change;
}

swf::StraightEdge line_by(int dx, int dy) {
    return {dx * kPx, dy * kPx};
}

// A closed polygon through `points` (px), traversed in order.
void add_polygon(std::vector<swf::ShapeRecord>& records, const std::vector<Point>& points) {
    // Reads the first point unconditionally, so the list must not be empty. Coordinates are cut to
    // whole pixels.
    records.push_back(move(static_cast<int>(points[0].x), static_cast<int>(points[0].y)));
    // Runs one step past the last point so that the modulo closes the outline: with four points, i
    // = 4 gives the edge from points[3] back to points[0].
    for (std::size_t i = 1; i <= points.size(); ++i) {
        Point const a = points[i - 1], b = points[i % points.size()];
        records.push_back(line_by(static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y)));
    }
}

// The width is in twips, so the default of 20 makes lines one pixel wide. The shape's own bounds
// stay at their default unless a test sets them.
swf::DefineShape shape_with(std::vector<swf::ShapeRecord> records, int fills, int lines = 0,
                            uint16_t width = 20) {
    swf::DefineShape shape;
    for (int i = 0; i < fills; ++i)
        shape.shape.styles.fills.push_back(
            swf::FillStyle{swf::FillStyle::kSolid, swf::Rgba{uint8_t(40 * i), 0, 0, 255}});
    for (int i = 0; i < lines; ++i)
        shape.shape.styles.lines.push_back(swf::LineStyle{width, swf::Rgba{}});
    shape.shape.records = std::move(records);
    return shape;
}

} // namespace

TEST(RenderGeometry, DecodeShapeTurnsTwipsIntoPixelsAndFollowsThePen) {
    std::vector<swf::ShapeRecord> records;
    auto start = move(0, 0);
    start.fill_style1 = 1;
    records.push_back(start);
    records.push_back(swf::StraightEdge{200, 0});            // to (10, 0)
    records.push_back(swf::CurvedEdge{100, 100, -100, 100}); // control (15, 5), to (10, 10)
    // Leaves fill 1 unset on purpose, so the last edge shows whether the earlier choice survives a
    // partial style change.
    records.push_back(styles(2, std::nullopt, 1));
    records.push_back(swf::StraightEdge{-200, -200});
    auto shape = shape_with(records, 2, 1);
    // Twips in the order xmin, xmax, ymin, ymax: 300 / 20 gives the 15 pixels expected below.
    shape.bounds = {0, 300, 0, 200};

    auto const geometry = movie::decode_shape(shape);
    ASSERT_EQ(geometry.layers.size(), 1u);
    auto const& edges = geometry.layers[0].edges;
    ASSERT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges[0].to, (Point{10, 0}));
    EXPECT_FALSE(edges[0].curved);
    EXPECT_TRUE(edges[1].curved);
    EXPECT_EQ(edges[1].control, (Point{15, 5}));
    EXPECT_EQ(edges[1].to, (Point{10, 10}));
    EXPECT_EQ(edges[1].fill1, 1u);
    EXPECT_EQ(edges[2].fill0, 2u);
    EXPECT_EQ(edges[2].fill1, 1u); // unchanged styles carry over
    EXPECT_EQ(edges[2].line, 1u);
    EXPECT_EQ(edges[2].to, (Point{0, 0}));
    EXPECT_DOUBLE_EQ(geometry.layers[0].lines[0].width, 1.0);
    EXPECT_DOUBLE_EQ(geometry.bounds.xmax, 15.0);
}

TEST(RenderGeometry, NewStyleSetStartsALayerWithItsOwnIndices) {
    std::vector<swf::ShapeRecord> records;
    auto first = move(0, 0);
    first.fill_style1 = 1;
    records.push_back(first);
    records.push_back(line_by(5, 0));
    swf::StyleChange change = move(0, 10);
    change.new_styles = swf::StyleSet{{swf::FillStyle{}, swf::FillStyle{}}, {}};
    // Index 2 exists only in the new set, since the first has a single fill. Looked up in the old
    // set it would read as none.
    change.fill_style0 = 2;
    records.push_back(change);
    records.push_back(line_by(5, 0));
    auto const geometry = movie::decode_shape(shape_with(records, 1));
    ASSERT_EQ(geometry.layers.size(), 2u);
    EXPECT_EQ(geometry.layers[1].fills.size(), 2u);
    EXPECT_EQ(geometry.layers[1].edges[0].fill0, 2u);
    EXPECT_EQ(geometry.layers[1].edges[0].fill1, 0u); // styles reset with the new set
}

TEST(RenderGeometry, StyleIndexPastTheArraysReadsAsNone) {
    // With one fill and no lines, 7 and 9 are out of range but 1 is valid, so each index has to be
    // judged by itself.
    std::vector<swf::ShapeRecord> records{styles(7, 1, 9), line_by(1, 1)};
    auto const geometry = movie::decode_shape(shape_with(records, 1));
    auto const& edge = geometry.layers[0].edges.at(0);
    EXPECT_EQ(edge.fill0, 0u);
    EXPECT_EQ(edge.fill1, 1u);
    EXPECT_EQ(edge.line, 0u);
}

TEST(RenderGeometry, GlyphStaysInEmUnitsWithOneImpliedFill) {
    swf::Glyph glyph;
    auto start = move(0, 0);
    // Replaces the pixel position from the helper with raw em units, which must come through
    // without the division by 20.
    start.move_to = swf::StyleChange::MoveTo{100, -700};
    start.fill_style1 = 1;
    glyph.push_back(start);
    glyph.push_back(swf::StraightEdge{400, 0});
    glyph.push_back(swf::StraightEdge{0, 700});
    glyph.push_back(swf::StraightEdge{-400, -700});
    auto const geometry = movie::decode_glyph(glyph);
    ASSERT_EQ(geometry.layers.at(0).fills.size(), 1u);
    EXPECT_EQ(geometry.layers[0].edges[0].from, (Point{100, -700}));
    EXPECT_DOUBLE_EQ(geometry.bounds.xmax, 500);
    // The closing diagonal runs from (500, 0) to (100, -700) and crosses y = -100 at about x =
    // 442.9, so 480 lies inside the triangle and 400 outside.
    EXPECT_TRUE(movie::contains(geometry, {480, -100}));
    EXPECT_FALSE(movie::contains(geometry, {400, -100}));
}

TEST(RenderGeometry, MorphInterpolatesPointsColoursAndWidths) {
    swf::DefineMorphShape morph;
    morph.fills.push_back({swf::FillStyle::kSolid, {0, 0, 0, 255}, {255, 100, 0, 0}});
    morph.lines.push_back({20, 60, {}, {}});
    auto start = move(0, 0);
    start.fill_style0 = 1;
    start.line_style = 1;
    morph.start_edges = {start, line_by(10, 0), line_by(0, 10)};
    // The end list carries only moves; its second edge is curved, so the
    // straight start edge pairs with it as a curve through its midpoint.
    morph.end_edges = {move(2, 0), line_by(20, 0), swf::CurvedEdge{200, 0, 0, 200}};

    struct Case {
        uint16_t ratio;
        Point first_to;
        Point second_control;
        uint8_t red;
        double width;
    };
    // Ratio 0 is the start shape and 65535 the end. At 32768 the share is just over one half: the
    // first x is 10 + 12 * 0.500008, about 16.0001, and red is 127.502, rounded to 128.
    for (auto const& c :
         {Case{0, {10, 0}, {10, 5}, 0, 1.0}, Case{65535, {22, 0}, {32, 0}, 255, 3.0},
          Case{32768, {16.0002, 0}, {21.0, 2.5}, 128, 2.0}}) {
        auto const geometry = movie::decode_morph(morph, c.ratio);
        auto const& layer = geometry.layers.at(0);
        ASSERT_EQ(layer.edges.size(), 2u);
        EXPECT_NEAR(layer.edges[0].to.x, c.first_to.x, 1e-3) << c.ratio;
        // Holds at ratio 0 too, where the control point (10, 5) is the middle of the straight edge
        // from (10, 0) to (10, 10).
        EXPECT_TRUE(layer.edges[1].curved);
        EXPECT_NEAR(layer.edges[1].control.x, c.second_control.x, 1e-3) << c.ratio;
        EXPECT_NEAR(layer.edges[1].control.y, c.second_control.y, 1e-3) << c.ratio;
        EXPECT_EQ(layer.fills[0].color.r, c.red) << c.ratio;
        EXPECT_NEAR(layer.lines[0].width, c.width, 1e-3) << c.ratio;
        EXPECT_EQ(layer.edges[0].fill0, 1u);
    }
}

TEST(RenderGeometry, MorphWithAShortEndListKeepsTheStartEdges) {
    swf::DefineMorphShape morph;
    morph.fills.push_back({});
    morph.start_edges = {styles(1, std::nullopt, std::nullopt), line_by(10, 0), line_by(0, 10)};
    morph.end_edges = {line_by(20, 0)};
    auto const geometry = movie::decode_morph(morph, 65535);
    ASSERT_EQ(geometry.layers.at(0).edges.size(), 2u);
    // The unpaired edge keeps its absolute end point from the start list. Adding its delta to the
    // end list's (20, 0) would give (20, 10) instead.
    EXPECT_EQ(geometry.layers[0].edges[1].to, (Point{10, 10}));
}

namespace {

// Two squares side by side sharing the edge x = 10 (fill 1 left, fill 2
// right), the left one with a square hole, and a line sticking out at the
// top: the edge model's cases in one fixture.
movie::ShapeGeometry hit_fixture() {
    std::vector<swf::ShapeRecord> r;
    // Outer boundary, clockwise on screen: the inside is on fill1's side.
    r.push_back(move(0, 0));
    r.push_back(styles(0, 1, 0));
    r.push_back(line_by(10, 0));
    // The top edge is split at x = 10 because each square needs its own fill there; the bottom
    // edge is split the same way.
    r.push_back(styles(0, 2, 0));
    r.push_back(line_by(10, 0));
    r.push_back(line_by(0, 10));
    r.push_back(line_by(-10, 0));
    r.push_back(styles(0, 1, 0));
    r.push_back(line_by(-10, 0));
    r.push_back(line_by(0, -10));
    // The shared border, drawn downwards: fill 1 on its left, fill 2 on its right.
    r.push_back(move(10, 0));
    // Going down the screen, fill 1's side is the left square, as on the clockwise outline, so
    // fill 0 has to name the right one.
    r.push_back(styles(2, 1, 0));
    r.push_back(line_by(0, 10));
    // A hole in the left square: background inside, fill 1 outside.
    r.push_back(styles(1, 0, 0));
    // The polygon opens with a move, which keeps the fills just selected. Traversed clockwise, it
    // has fill 1's side, here none, within the hole.
    add_polygon(r, {{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    // A 2 px line from (5, -10) up to (5, -20), outside every fill.
    r.push_back(move(5, -10));
    // Clears both fills so that this edge is only a stroke and bounds no region.
    r.push_back(styles(0, 0, 1));
    r.push_back(line_by(0, -10));
    return movie::decode_shape(shape_with(r, 2, 1, 40));
}

} // namespace

TEST(RenderGeometry, ContainsFollowsTheEdgeModel) {
    auto const geometry = hit_fixture();
    struct Case {
        Point point;
        bool inside;
        const char* what;
    };
    // Points sit close to either side of a boundary. The stroke at x = 5 reaches 1 px each way, so
    // 5.9 hits and 6.1 misses; its round end reaches y = -21, so -20.9 hits.
    for (auto const& c : {
             Case{{1, 1}, true, "left region"},
             Case{{15, 5}, true, "right region"},
             Case{{10.01, 9.9}, true, "just right of the shared border"},
             Case{{5, 5}, false, "in the hole"},
             Case{{2.9, 5}, true, "just beside the hole"},
             Case{{21, 5}, false, "right of the shape"},
             Case{{5, -0.5}, false, "above the shape, below the line"},
             Case{{5.9, -15}, true, "on the line within half its width"},
             Case{{6.1, -15}, false, "beside the line"},
             Case{{5, -20.9}, true, "round end of the line"},
             Case{{-100, 5}, false, "far away"},
         }) {
        EXPECT_EQ(movie::contains(geometry, c.point), c.inside) << c.what;
    }
}

TEST(RenderGeometry, ContainsFollowsCurvedEdges) {
    // A rounded square of four quadratic arcs through (±10, 0), (0, ±10)
    // with control points on the corners of the box.
    std::vector<swf::ShapeRecord> r{styles(std::nullopt, 1, std::nullopt)};
    r.push_back(move(10, 0));
    r.push_back(swf::CurvedEdge{0, 200, -200, 0});  // to (0, 10) via (10, 10)
    r.push_back(swf::CurvedEdge{-200, 0, 0, -200}); // to (-10, 0)
    r.push_back(swf::CurvedEdge{0, -200, 200, 0});  // to (0, -10)
    r.push_back(swf::CurvedEdge{200, 0, 0, 200});   // to (10, 0)
    auto const geometry = movie::decode_shape(shape_with(r, 1));
    // Each arc passes through (7.5, 7.5) at its middle, not the chord's (5, 5).
    EXPECT_TRUE(movie::contains(geometry, {7.45, 7.45}));
    EXPECT_FALSE(movie::contains(geometry, {7.55, 7.55}));
    EXPECT_TRUE(movie::contains(geometry, {-7.45, -7.45}));
    // Close to where two arcs meet at (10, 0), a spot where a crossing could be missed or counted
    // twice.
    EXPECT_TRUE(movie::contains(geometry, {9.9, 0.1}));
    EXPECT_FALSE(movie::contains(geometry, {9.9, 9.9}));
}

TEST(RenderGeometry, OutlineBoundsCoverControlPointsAndLines) {
    auto const geometry = hit_fixture();
    auto const bounds = movie::outline_bounds(geometry);
    // The stroke ends at y = -20 and half its 2 px width is added. The right side stays at 20, as
    // the square's edges carry no line to widen them.
    EXPECT_DOUBLE_EQ(bounds.ymin, -21);
    EXPECT_DOUBLE_EQ(bounds.xmax, 20);
    EXPECT_TRUE(movie::outline_bounds(movie::ShapeGeometry{}).empty());
}
