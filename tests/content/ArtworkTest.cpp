// The fourteen static shapes as the movie stores them: record kind, box,
// palette in stored order, lines, closed regions; and the parts of the
// crosshair ring and the title lettering that the other screens rely on.

#include "ContentFixture.h"

#include "swf/Units.h"

#include <cmath>
#include <numbers>

namespace {

using content_test::find_tag;

// What one stored shape must look like. Fills are 0xRRGGBB, so their alpha is not compared;
// `version` is the shape record's own version.
struct ShapeCase {
    uint16_t id;
    uint8_t version;
    double xmin, xmax, ymin, ymax;   // px
    std::vector<uint32_t> fills;     // over all style sets, stored order
    std::vector<double> line_widths; // px
};

std::vector<uint32_t> repeated(uint32_t colour, int n) {
    return std::vector<uint32_t>(n, colour);
}

std::vector<ShapeCase> shape_cases() {
    // Eleven black fills, then eleven in the face colour: one shadow and one face for each letter,
    // in the order the title test below relies on.
    std::vector<uint32_t> title = repeated(0x000000, 11);
    for (uint32_t c : repeated(0x993300, 11))
        title.push_back(c);
    return {
        {1, 1, -74.7, 74.7, -29.6, 29.6, {0xCCCC33, 0x9C9C27, 0xFFCC66, 0xFFBD35}, {}},
        {3, 1, -43.9, 43.9, -23.8, 23.8, {0xFFCC66, 0xCCCC33, 0xFFBD35, 0x9C9C27}, {}},
        {4, 1, -36.95, 36.9, -17.45, 22.6, {0xFFCC66, 0xCCCC33, 0xFFBD35, 0x9C9C27}, {}},
        {5, 1, -32.85, 32.85, -19.45, 19.45, {0x9C9C27, 0xCCCC33, 0xFFBD35, 0xFFCC66}, {}},
        {6, 1, -25.45, 25.5, -18.65, 18.6, {0xCCCC33, 0xFFCC66, 0x9C9C27}, {}},
        {7, 1, -33.05, 33.1, -11.35, 11.35, {0xCCCC33, 0xFFCC66}, {}},
        {16, 1, -29.45, 27.15, -28.05, 28.3, {}, {1.25, 1.25}},
        {22, 2, -178, 178, -29.1, 29.15, title, {}},
        {23, 1, -65, 65, -34.35, 34.4, {0xFFCC66}, {}},
        {32, 1, -43.8, 43.75, -26.25, 26.2, {0x3366FF}, {1}},
        {37,
         1,
         142.15,
         364.9,
         89.5,
         204.9,
         {0xCC6600, 0xCCCCCC, 0x3399CC, 0x993300, 0x999999, 0xFF9900},
         {}},
        {43, 1, 13.5, 535.45, 14.5, 72.5, {0xFFCC00}, {5}},
        {44, 1, -9.35, 9.4, -9.65, 9.6, {0x9C9C27}, {}},
        {52, 1, -70.5, 70.45, -18.5, 18.5, {0x993333}, {1}},
    };
}

// The shape's opening style set, then each one a later record brings in, in record order. The
// pointers lead into `shape`, which must outlive them; the loop takes its records by reference for
// the same reason.
std::vector<const swf::StyleSet*> style_sets(const swf::DefineShape& shape) {
    std::vector<const swf::StyleSet*> sets{&shape.shape.styles};
    for (const swf::ShapeRecord& r : shape.shape.records)
        if (auto* c = std::get_if<swf::StyleChange>(&r); c && c->new_styles)
            sets.push_back(&*c->new_styles);
    return sets;
}

TEST(ContentShapes, EachShapeHasItsKindBoxPaletteAndLines) {
    for (const ShapeCase& c : shape_cases()) {
        SCOPED_TRACE("shape " + std::to_string(c.id));
        const swf::DefineShape* shape = find_tag<swf::DefineShape>(c.id);
        // Without this stop a missing shape would be dereferenced below. It ends the whole test,
        // so the shapes after it go unchecked.
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->version, c.version);
        // Twips are twentieths of a pixel, so the tolerance of 0.05 amounts to one twip.
        EXPECT_NEAR(swf::twips_to_px(shape->bounds.xmin), c.xmin, 0.05);
        EXPECT_NEAR(swf::twips_to_px(shape->bounds.xmax), c.xmax, 0.05);
        EXPECT_NEAR(swf::twips_to_px(shape->bounds.ymin), c.ymin, 0.05);
        EXPECT_NEAR(swf::twips_to_px(shape->bounds.ymax), c.ymax, 0.05);
        std::vector<uint32_t> fills;
        std::vector<double> widths;
        for (const swf::StyleSet* set : style_sets(*shape)) {
            for (const swf::FillStyle& f : set->fills) {
                EXPECT_EQ(f.type, swf::FillStyle::kSolid);
                // Red 0xCC, green 0x66 and blue 0 pack into 0xCC6600, the form used in the table.
                fills.push_back(uint32_t(f.color.r) << 16 | uint32_t(f.color.g) << 8 | f.color.b);
            }
            for (const swf::LineStyle& l : set->lines) {
                EXPECT_EQ(l.color, (swf::Rgba{0, 0, 0, 255}));
                widths.push_back(swf::twips_to_px(l.width));
            }
        }
        EXPECT_EQ(fills, c.fills);
        // Widths are compared without tolerance; 1, 1.25 and 5 are all exact in binary.
        EXPECT_EQ(widths, c.line_widths);
    }
}

TEST(ContentShapes, EveryRegionIsClosedAndEveryFillIsUsed) {
    for (const ShapeCase& c : shape_cases()) {
        SCOPED_TRACE("shape " + std::to_string(c.id));
        const swf::DefineShape* shape = find_tag<swf::DefineShape>(c.id);
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(content_test::open_region(shape->shape.records), "");
        // Each fill of the first style set names some edge (a palette entry
        // that draws nothing means a region went missing).
        std::vector<bool> used(shape->shape.styles.fills.size() + 1, false);
        // `used` has one slot more than there are fills, so that a style number indexes it
        // directly. Slot 0, no fill, may be set but is not checked.
        for (const swf::ShapeRecord& r : shape->shape.records) {
            auto* s = std::get_if<swf::StyleChange>(&r);
            if (!s)
                continue;
            // From here on the numbers count in the new style set and would mark the wrong fills.
            // The record bringing the set is left out too, since its own fill numbers already
            // refer to it.
            if (s->new_styles)
                break;
            // A side the record does not change holds no value and is passed over.
            for (auto f : {s->fill_style0, s->fill_style1})
                if (f && *f < used.size())
                    used[*f] = true;
        }
        for (std::size_t f = 1; f < used.size(); ++f)
            EXPECT_TRUE(used[f]) << "fill " << f;
    }
}

// The straight edges of a shape, in px, with the line style they use.
struct Stroke {
    double x0, y0, x1, y1;
    // Numbered from 1 within the current style set; 0 means no line.
    uint32_t line;
};

// Follows the pen through the records. Edges are stored as steps from the pen, so curves have to
// move it as well, though only straight edges are returned.
std::vector<Stroke> strokes(const swf::DefineShape& shape) {
    std::vector<Stroke> out;
    // The pen stays in whole twips and is divided only on output, so no rounding builds up along
    // the outline.
    int32_t x = 0, y = 0;
    uint32_t line = 0;
    for (const swf::ShapeRecord& r : shape.shape.records) {
        if (auto* c = std::get_if<swf::StyleChange>(&r)) {
            // A move gives an absolute position, unlike the steps of the edges.
            if (c->move_to)
                x = c->move_to->x, y = c->move_to->y;
            // A record that names no line style leaves the earlier one in force.
            if (c->line_style)
                line = *c->line_style;
        } else if (auto* s = std::get_if<swf::StraightEdge>(&r)) {
            // From x = 100 a step of -40 gives a stroke from 5 to 3 px.
            out.push_back({x / 20.0, y / 20.0, (x + s->dx) / 20.0, (y + s->dy) / 20.0, line});
            x += s->dx, y += s->dy;
        } else if (auto* q = std::get_if<swf::CurvedEdge>(&r)) {
            // The anchor is stored relative to the control point, so both steps add up to the
            // curve's end.
            x += q->control_dx + q->anchor_dx, y += q->control_dy + q->anchor_dy;
        }
    }
    return out;
}

TEST(ContentShapes, CrosshairRingHasItsBarsAndFifteenTicksAtTheirAngles) {
    const swf::DefineShape* ring = find_tag<swf::DefineShape>(16);
    ASSERT_NE(ring, nullptr);
    // The centre that the tick radii and angles below are measured from, in px.
    const double cx = -0.8, cy = 0.9;
    std::vector<double> angles;
    bool vertical = false, horizontal = false;
    for (const Stroke& s : strokes(*ring)) {
        // Exact comparison works because -31 / 20.0 rounds to the same double as the literal
        // -1.55. Taking min and max accepts the bar drawn in either direction.
        if (s.x0 == -1.55 && s.x1 == -1.55 && std::min(s.y0, s.y1) == -27.45 &&
            std::max(s.y0, s.y1) == 27.7)
            vertical = s.line == 1;
        if (s.y0 == 1.25 && s.y1 == 1.25 && std::min(s.x0, s.x1) == -28.75 &&
            std::max(s.x0, s.x1) == 26.55)
            horizontal = s.line == 2;
        const double r0 = std::hypot(s.x0 - cx, s.y0 - cy), r1 = std::hypot(s.x1 - cx, s.y1 - cy);
        // A tick starts on the circle of radius 23 and runs outwards by 3.4 to 6.2 px. The bars do
        // not qualify: the vertical one has its ends more than 26 px from the centre.
        if (std::abs(r0 - 23) < 0.2 && r1 - r0 >= 3.4 && r1 - r0 <= 6.2) {
            EXPECT_EQ(s.line, 1u);
            // With y pointing down, angles grow clockwise from the right: an outer end straight
            // below the centre is at 90. One straight above comes out as -90 and is shifted to
            // 270.
            double a = std::atan2(s.y1 - cy, s.x1 - cx) * 180 / std::numbers::pi;
            angles.push_back(a < 0 ? a + 360 : a);
        }
    }
    EXPECT_TRUE(vertical);
    EXPECT_TRUE(horizontal);
    const double expected[] = {13, 24, 35, 46, 58, 71, 83, 138, 193, 203, 214, 226, 239, 251, 315};
    // Sorting makes the check independent of the order in which the ticks are stored.
    std::sort(angles.begin(), angles.end());
    // The counts must agree before the loop indexes both lists.
    ASSERT_EQ(angles.size(), std::size(expected));
    for (std::size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], expected[i], 1.0) << "tick " << i;
}

// Box of one style set's edges (end points and curve middles), px.
struct SetBox {
    // The limits start inside out, so the first point included sets all four. A set without edges
    // keeps them that way.
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
};

// Gives one box for each style set, in stored order, beginning with the set the shape opens with.
std::vector<SetBox> letter_boxes(const swf::DefineShape& shape) {
    std::vector<SetBox> boxes(1);
    int32_t x = 0, y = 0;
    auto include = [&](double px, double py) {
        // The current box is looked up on every call, because adding a box may move the others in
        // memory.
        SetBox& b = boxes.back();
        b.xmin = std::min(b.xmin, px), b.xmax = std::max(b.xmax, px);
        b.ymin = std::min(b.ymin, py), b.ymax = std::max(b.ymax, py);
    };
    for (const swf::ShapeRecord& r : shape.shape.records) {
        if (auto* c = std::get_if<swf::StyleChange>(&r)) {
            // The new box is opened before any edge that follows, so those edges count towards the
            // new set.
            if (c->new_styles)
                boxes.emplace_back();
            // A move by itself adds no point. The start of a closed contour still counts, as the
            // end of its last edge.
            if (c->move_to)
                x = c->move_to->x, y = c->move_to->y;
        } else if (auto* s = std::get_if<swf::StraightEdge>(&r)) {
            x += s->dx, y += s->dy;
            include(x / 20.0, y / 20.0);
        } else if (auto* q = std::get_if<swf::CurvedEdge>(&r)) {
            const double mx = x + q->control_dx * 0.5 + q->anchor_dx * 0.25;
            const double my = y + q->control_dy * 0.5 + q->anchor_dy * 0.25;
            include(mx / 20.0, my / 20.0);
            x += q->control_dx + q->anchor_dx, y += q->control_dy + q->anchor_dy;
            include(x / 20.0, y / 20.0);
        }
    }
    return boxes;
}

TEST(ContentShapes, TitleLettersAreStoredLastToFirstWithShadowsOffsetUpAndRight) {
    const swf::DefineShape* title = find_tag<swf::DefineShape>(22);
    ASSERT_NE(title, nullptr);
    const std::vector<SetBox> boxes = letter_boxes(*title);
    // The loop below reads boxes 0 to 21, so any other count has to stop the test here.
    ASSERT_EQ(boxes.size(), 22u);
    double face_left = 1e9, face_right = -1e9, face_top = 1e9, face_bottom = -1e9;
    for (int i = 0; i < 11; ++i) {
        // Shadows fill the first eleven sets and faces the next eleven, so box i and box 11 + i
        // belong to the same letter.
        const SetBox& shadow = boxes[i];
        const SetBox& face = boxes[11 + i];
        EXPECT_NEAR(shadow.xmin - face.xmin, 2.3, 0.1) << "letter " << i;
        // Since y points down, a negative difference puts the shadow above its face.
        EXPECT_NEAR(shadow.ymin - face.ymin, -2.1, 0.1) << "letter " << i;
        EXPECT_NEAR(shadow.xmax - face.xmax, 2.3, 0.1) << "letter " << i;
        if (i > 0) {
            EXPECT_LT(face.xmin, boxes[11 + i - 1].xmin)
                << "letter " << i << " is not left of the one before";
        }
        // The word gap stays clear.
        EXPECT_TRUE(face.xmax <= -2.1 || face.xmin >= 16.05)
            << "letter " << i << " is in the word gap";
        face_left = std::min(face_left, face.xmin), face_right = std::max(face_right, face.xmax);
        face_top = std::min(face_top, face.ymin), face_bottom = std::max(face_bottom, face.ymax);
    }
    EXPECT_NEAR(face_left, -178, 0.1);
    // The shape's own box reaches 178 on the right: the last 2.3 px belong to the shadow, which is
    // why the faces end at 175.7.
    EXPECT_NEAR(face_right, 175.7, 0.1);
    // This is -27; the shadow rises 2.1 further, to the -29.1 at the top of the shape's box.
    EXPECT_NEAR(face_top, 15.35 - 42.35, 0.1);
    EXPECT_NEAR(face_bottom, 29.15, 0.1);
    // Five letters left of the gap, six right of it.
    int left = 0;
    // Each comparison adds 1 or 0. As every face was found clear of the gap, those not counted lie
    // to its right.
    for (int i = 11; i < 22; ++i)
        left += boxes[i].xmax <= -2.1;
    EXPECT_EQ(left, 5);
}

TEST(ContentShapes, TheMovieIsByteIdenticalOnEveryBuild) {
    // Two builds in one process must give the same bytes, which fails if anything in the output
    // varies from build to build.
    auto first = content::build_movie();
    auto second = content::build_movie();
    ASSERT_FALSE(first.is_error());
    ASSERT_FALSE(second.is_error());
    // Comparing inside EXPECT_TRUE reports only that they differ; EXPECT_EQ would print both
    // operands.
    EXPECT_TRUE(swf::write_movie(first.value()) == swf::write_movie(second.value()));
}

} // namespace
