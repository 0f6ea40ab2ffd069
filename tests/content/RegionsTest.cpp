// Coloured regions turned into edges, and glyphs read from the font
// packages.

#include "content/Regions.h"
#include "content/GlyphShape.h"
#include "content/GlyphSource.h"

#include "ContentFixture.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>

namespace {

using content::ColouredEdge;
using content::Pt;

// Two unit squares side by side (fills 1 and 2), given as one outline and
// a crossing line: the middle line must become the shared border.
TEST(ContentRegions, NeighboursShareOneBorderNamingBothFills) {
    const std::vector<content::Polyline> borders{
        content::closed({{0, 0}, {2, 0}, {2, 1}, {0, 1}}),
        {{1, -1}, {1, 2}}, // runs beyond the outline: the outside pieces vanish
    };
    auto colour = [](Pt p) -> uint32_t {
        if (p.x < 0 || p.x > 2 || p.y < 0 || p.y > 1)
            return 0;
        return p.x < 1 ? 1 : 2;
    };
    const std::vector<ColouredEdge> edges = content::coloured_edges(borders, colour);
    ASSERT_EQ(edges.size(), 7u);
    int shared = 0;
    for (const ColouredEdge& e : edges) {
        EXPECT_NE(e.fill0, e.fill1);
        if (e.from.x == 1 && e.to.x == 1) {
            ++shared;
            // Going down (y grows) the left square is on the right-hand
            // (fill1) side of travel... in screen terms the edge model's
            // fill0 is the inside of a clockwise outline.
            const bool down = e.to.y > e.from.y;
            EXPECT_EQ(e.fill0, down ? 1u : 2u);
            EXPECT_EQ(e.fill1, down ? 2u : 1u);
        }
    }
    EXPECT_EQ(shared, 1);

    content::ShapeBuilder b({{content::solid(0xFF0000), content::solid(0x00FF00)}, {}});
    content::emit(b, edges);
    EXPECT_EQ(content_test::open_region(b.records()), "");
}

TEST(ContentRegions, FitToStretchesTheEdgesOntoTheGivenBox) {
    std::vector<ColouredEdge> edges{{{0, 0}, {4, 0}, 1, 0}, {{4, 0}, {4, 2}, 1, 0}};
    content::fit_to(edges, {10, 20, 12, 21});
    const content::Box box = content::box_of(edges);
    EXPECT_DOUBLE_EQ(box.xmin, 10);
    EXPECT_DOUBLE_EQ(box.xmax, 12);
    EXPECT_DOUBLE_EQ(box.ymin, 20);
    EXPECT_DOUBLE_EQ(box.ymax, 21);
}

TEST(ContentGlyphs, AMissingFaceIsAnErrorNotASubstitute) {
    auto source = content::GlyphSource::open("No Such Face Anywhere", "Bold");
    ASSERT_TRUE(source.is_error());
    EXPECT_NE(source.error().reason.find("No Such Face Anywhere"), std::string::npos);
}

TEST(ContentGlyphs, ACharacterTheFaceLacksIsAnError) {
    auto source = content::GlyphSource::open("Liberation Serif", "Bold");
    ASSERT_FALSE(source.is_error()) << source.error().reason;
    EXPECT_TRUE(source->glyph(0x10FFFD).is_error());
}

// A cubic face (the URW fonts, where installed) comes out in quadratic
// pieces that keep the cubic outline's exact extent and stay closed.
TEST(ContentGlyphs, CubicOutlinesBecomeQuadraticsOfTheSameExtent) {
    auto cubic = content::GlyphSource::open("Nimbus Roman", "Bold");
    if (cubic.is_error())
        GTEST_SKIP() << "no cubic face installed: " << cubic.error().reason;
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library, cubic->file().c_str(), 0, &face), 0);
    for (char code : {'O', 'S', 'g'}) {
        SCOPED_TRACE(std::string("glyph '") + code + "'");
        ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
        const bool has_cubics = std::any_of(
            face->glyph->outline.tags, face->glyph->outline.tags + face->glyph->outline.n_points,
            [](char tag) { return FT_CURVE_TAG(tag) == FT_CURVE_TAG_CUBIC; });
        EXPECT_TRUE(has_cubics);
        FT_BBox exact{};
        FT_Outline_Get_BBox(&face->glyph->outline, &exact);
        const double to_em = 1024.0 / face->units_per_EM;
        auto glyph = cubic->glyph(static_cast<unsigned char>(code));
        ASSERT_FALSE(glyph.is_error());
        const content::EmBox box = glyph->box();
        EXPECT_NEAR(box.xmin, exact.xMin * to_em, 0.5);
        EXPECT_NEAR(box.xmax, exact.xMax * to_em, 0.5);
        EXPECT_NEAR(box.ymin, -exact.yMax * to_em, 0.5);
        EXPECT_NEAR(box.ymax, -exact.yMin * to_em, 0.5);
        EXPECT_EQ(content_test::open_region(content::glyph_records(*glyph)), "");
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

} // namespace
