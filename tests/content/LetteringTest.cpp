// The six fonts and sixteen static texts as the movie stores them.

#include "ContentFixture.h"

#include "swf/Units.h"

#include <algorithm>
#include <optional>

namespace {

using content_test::find_tag;

// Expected contents of one font. The position of a character in codes is also its glyph index, so
// the string must follow the stored order exactly. An empty string means a font that holds no
// glyphs.
struct FontCase {
    uint16_t id;
    bool combined; // DefineFont2, else DefineFont + DefineFontInfo2
    const char* name;
    uint8_t flags;
    std::string codes; // ascending
};

const FontCase kFonts[] = {
    {10, false, "Times New Roman", 0x13, " '-01<>?HZ^adeilmnoprstuwyz|"},
    {18, true, "Arial", 0x05, ":"},
    {48, true, "Times New Roman Cyr", 0x05, ""},
    {50, false, "Arial Black", 0x13, " agilnpy"},
    {55, false, "Impact", 0x13, " aehikmrt"},
    {58, false, "Impact", 0x11, " :Yceorsu"},
};

// One view over both ways a font can be stored, so that the tests need not care which was used.
// codes[i] is the character drawn by (*glyphs)[i]. The glyphs are not copied: the pointer leads
// into the movie that read_back_movie keeps for the whole run, so it outlives any view.
struct FontView {
    std::string name;
    uint8_t flags = 0, language = 0;
    std::vector<uint16_t> codes;
    const std::vector<swf::Glyph>* glyphs = nullptr;
};

// Looks for the combined tag first and falls back to the split pair. A split font needs both
// halves, outlines and info, under the same id; if either is missing the result is empty, and
// callers must check before they dereference it.
std::optional<FontView> font_view(uint16_t id) {
    if (auto* f2 = find_tag<swf::DefineFont2>(id))
        return FontView{f2->name, f2->flags, f2->language, f2->codes, &f2->glyphs};
    auto* outlines = find_tag<swf::DefineFont>(id);
    auto* info = find_tag<swf::DefineFontInfo2>(id);
    if (!outlines || !info)
        return std::nullopt;
    return FontView{info->name, info->flags, info->language, info->codes, &outlines->glyphs};
}

TEST(ContentFonts, EachFontHasItsFormNameFlagsLanguageAndGlyphSet) {
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE("font " + std::to_string(c.id));
        // Pins the storage form itself, which font_view hides: the combined tag must exist for the
        // combined fonts and be absent for the split ones.
        EXPECT_EQ(find_tag<swf::DefineFont2>(c.id) != nullptr, c.combined);
        auto font = font_view(c.id);
        ASSERT_TRUE(font.has_value());
        EXPECT_EQ(font->name, c.name);
        EXPECT_EQ(font->flags, c.flags);
        EXPECT_EQ(font->language, 1);
        EXPECT_EQ(font->codes, std::vector<uint16_t>(c.codes.begin(), c.codes.end()));
        // Must stop the test on a mismatch, because the loop below indexes the glyphs by positions
        // in the expected string.
        ASSERT_EQ(font->glyphs->size(), c.codes.size());
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            const swf::Glyph& g = (*font->glyphs)[i];
            SCOPED_TRACE(std::string("glyph '") + c.codes[i] + "'");
            // The space is an empty outline; every other glyph draws, in
            // closed regions.
            EXPECT_EQ(g.empty(), c.codes[i] == ' ');
            EXPECT_EQ(content_test::open_region(g), "");
        }
    }
}

// Starts inverted, minimum above maximum, so the first point included sets all four sides. A box
// that is still inverted means that no point was found. Units are 1024 to the em, with y growing
// downwards, so what stands above the baseline is negative.
struct GlyphBox {
    int32_t xmin = 1 << 30, xmax = -(1 << 30), ymin = 1 << 30, ymax = -(1 << 30);
};

// Finds the character's position among the codes and walks the outline at that same position. An
// unknown font, a character the font lacks and an empty outline all give the inverted box, not an
// error.
GlyphBox glyph_box(uint16_t font, char code) {
    auto view = font_view(font);
    GlyphBox b;
    if (!view)
        return b;
    auto at = std::find(view->codes.begin(), view->codes.end(), static_cast<uint16_t>(code));
    if (at == view->codes.end())
        return b;
    int32_t x = 0, y = 0;
    auto include = [&] {
        b.xmin = std::min(b.xmin, x), b.xmax = std::max(b.xmax, x);
        b.ymin = std::min(b.ymin, y), b.ymax = std::max(b.ymax, y);
    };
    // Edges are relative, so the position is carried along and included after each record. Curves
    // count by their end points only, so a curve that bulges past its ends is not measured there.
    // A style change without a move includes the current point again, which before any move is the
    // origin.
    for (const swf::ShapeRecord& r : (*view->glyphs)[at - view->codes.begin()]) {
        if (auto* c = std::get_if<swf::StyleChange>(&r); c && c->move_to)
            x = c->move_to->x, y = c->move_to->y;
        else if (auto* s = std::get_if<swf::StraightEdge>(&r))
            x += s->dx, y += s->dy;
        else if (auto* q = std::get_if<swf::CurvedEdge>(&r))
            x += q->control_dx + q->anchor_dx, y += q->control_dy + q->anchor_dy;
        include();
    }
    return b;
}

TEST(ContentFonts, GlyphsSitOnTheEmSquareLikeTheFacesTheyStandFor) {
    // Times New Roman Bold's "H": x 22..778, y -678..0; Arial Bold's colon:
    // x 101..241, y -531..0. The metric-compatible faces come within a
    // few units.
    GlyphBox h = glyph_box(10, 'H');
    EXPECT_NEAR(h.xmin, 22, 8);
    EXPECT_NEAR(h.xmax, 778, 8);
    EXPECT_NEAR(h.ymin, -678, 10);
    // The baseline is y 0, and both glyphs must stand on it exactly; only the other sides have a
    // tolerance.
    EXPECT_EQ(h.ymax, 0);
    GlyphBox colon = glyph_box(18, ':');
    EXPECT_NEAR(colon.xmin, 101, 8);
    EXPECT_NEAR(colon.xmax, 241, 8);
    EXPECT_NEAR(colon.ymin, -531, 16);
    EXPECT_EQ(colon.ymax, 0);
}

TEST(ContentFonts, BoldImpactIsTheRegularOneMadeHeavier) {
    // These are the only drawn characters that both fonts hold, so no others can be compared.
    for (char code : {'e', 'r'}) {
        SCOPED_TRACE(std::string("glyph '") + code + "'");
        GlyphBox bold = glyph_box(55, code), regular = glyph_box(58, code);
        // Rejects the inverted box of a missing glyph before its placeholder limits enter the
        // differences below.
        ASSERT_LT(regular.xmin, regular.xmax);
        EXPECT_NEAR(bold.xmin, regular.xmin, 1);
        EXPECT_GE(bold.xmax - regular.xmax, 11);
        EXPECT_LE(bold.xmax - regular.xmax, 13);
        // Up is negative, so a taller bold glyph has the smaller ymin: its top must lie 6 to 8
        // units higher while its foot stays within one unit.
        EXPECT_NEAR(regular.ymin - bold.ymin, 7, 1);
        EXPECT_NEAR(bold.ymax, regular.ymax, 1);
    }
}

struct Range {
    double from, to;
};

// Expected values for one single-line text. Positions and widths are in pixels while the movie
// stores twips, 20 to the pixel: a baseline of 3.65 is stored as 73.
struct TextCase {
    uint16_t id;
    const char* characters;
    uint16_t font;
    uint16_t height; // twips
    uint32_t colour;
    double baseline, x_start;  // px
    std::optional<Range> x, y; // the stored box; none: the glyphs' extent
    double line_width;         // px; 0: by the font
};

const TextCase kTexts[] = {
    {11, "|", 10, 80, 0x000000, 3.65, 0, Range{0.3, 3.4}, Range{0.95, 4.5}, 0.85},
    {12, "^", 10, 80, 0x000000, 3.65, 0, Range{0.3, 4.85}, Range{0.95, 3.65}, 2.3},
    {13, "||-", 10, 80, 0x000000, 3.65, 0, Range{0.3, 5.6}, Range{0.95, 4.5}, 3.05},
    {14, "0", 10, 80, 0x000000, 3.65, 0, Range{0.15, 4.55}, Range{0.95, 3.7}, 2},
    {15, "-|1|-", 10, 80, 0x000000, 3.65, 0, Range{0.1, 8.95}, Range{0.95, 4.5}, 6.4},
    {20, "Zorize", 10, 540, 0x000000, 24.05, 0, std::nullopt, std::nullopt, 0},
    {21, "present", 10, 540, 0x000000, 24.05, 0, Range{0.5, 102.75}, Range{7.2, 29.8}, 85.5},
    {25, "press to start", 10, 320, 0x000000, 14.25, 0, Range{0.3, 99.2}, Range{4.25, 17.65}, 89},
    {36, "How many plates do you want?", 10, 400, 0x000000, 17.8, 0, Range{0.4, 279.9},
     Range{4.25, 22.1}, 267.15},
    {39, "<<<<<<Zorize's plates>>>>>> ", 10, 640, 0xFF9900, 28.5, 0, std::nullopt,
     Range{6.8, 35.35}, 0},
    {40, "<<<<<<Zorize's plates>>>>>> ", 10, 640, 0x000000, 28.5, 0, std::nullopt,
     Range{6.8, 35.35}, 0},
    {51, "play again", 50, 480, 0x993333, 26.4, 0, Range{1.45, 147.4}, Range{9.1, 31.35}, 135.15},
    {53, "play again", 50, 480, 0xFFCCCC, 26.4, 0, Range{1.45, 147.4}, Range{9.1, 31.35}, 135.15},
    {56, "hit the mark", 55, 300, 0x000000, 15.15, 0, Range{0.5, 83.55}, Range{3.25, 15.35}, 74.05},
    {59, "Your score:", 58, 1260, 0x000000, 63.55, 0, Range{-0.35, 328.45}, Range{13.75, 64.3},
     289.05},
    {61, ":", 18, 1920, 0x000000, 86.9, 7.1, Range{16.5, 99.05}, Range{26.9, 86.9}, 31.95},
};

// The extent of a text's glyphs in its own box, px.
struct Extent {
    double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
};

// Walks the line with a pen in pixels and joins the scaled box of each glyph. At height 400 one em
// unit is 400 / 1024 / 20, about 0.0195 px, so an "H" starting 22 units in begins 0.43 px after
// the pen. The record must have its font and height set, and the font must exist, since they are
// dereferenced unchecked.
Extent glyph_extent(const swf::TextRecord& line, double pen) {
    Extent e;
    const double scale = *line.height / 1024.0 / 20.0;
    const double base = swf::twips_to_px(line.y_offset.value_or(0));
    for (const swf::GlyphEntry& g : line.glyphs) {
        auto view = font_view(*line.font_id);
        const char code = static_cast<char>(view->codes.at(g.index));
        if (code != ' ') {
            GlyphBox b = glyph_box(*line.font_id, code);
            e.xmin = std::min(e.xmin, pen + b.xmin * scale),
            e.xmax = std::max(e.xmax, pen + b.xmax * scale);
            e.ymin = std::min(e.ymin, base + b.ymin * scale),
            e.ymax = std::max(e.ymax, base + b.ymax * scale);
        }
        // Spaces add no ink but still move the pen, so this stays outside the condition.
        pen += swf::twips_to_px(g.advance);
    }
    return e;
}

TEST(ContentTexts, EachTextHasItsCharactersFontSizeColourPlaceAndWidth) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE("text " + std::to_string(c.id));
        const swf::DefineText* text = find_tag<swf::DefineText>(c.id);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->matrix, swf::Matrix{});
        ASSERT_EQ(text->records.size(), 1u);
        const swf::TextRecord& line = text->records[0];
        // An unset font fails here too, which ends the test before glyph_extent dereferences it.
        ASSERT_EQ(line.font_id, c.font);
        EXPECT_EQ(line.height, c.height);
        // Splits 0xRRGGBB into bytes, each cast keeping the low eight bits: 0xFF9900 gives 255,
        // 153, 0. Alpha is always expected to be opaque.
        const swf::Rgba colour{uint8_t(c.colour >> 16), uint8_t(c.colour >> 8), uint8_t(c.colour),
                               255};
        EXPECT_EQ(line.color, colour);
        EXPECT_EQ(line.y_offset.value_or(0), swf::px_to_twips(c.baseline));
        EXPECT_EQ(line.x_offset.value_or(0), swf::px_to_twips(c.x_start));

        auto font = font_view(c.font);
        ASSERT_TRUE(font.has_value());
        std::string characters;
        int32_t width = 0;
        for (const swf::GlyphEntry& g : line.glyphs) {
            // Guards the unchecked lookup on the next line.
            ASSERT_LT(g.index, font->codes.size());
            characters += static_cast<char>(font->codes[g.index]);
            width += g.advance;
        }
        EXPECT_EQ(characters, c.characters);
        // Metric-compatible faces give the stored widths exactly; fitted
        // stand-ins within half a pixel.
        const bool fitted = c.font == 50 || c.font == 55 || c.font == 58;
        if (c.line_width > 0) {
            // Summed in whole twips. Text 36 must give exactly 267.15 * 20 = 5343; text 51, in a
            // fitted face, may lie between 2693 and 2713.
            EXPECT_NEAR(width, swf::px_to_twips(c.line_width), fitted ? 10 : 0);
        }

        // Serves as the expected box only on an axis for which the table gives no range. Texts 39
        // and 40 use it for x but not for y, and their trailing space does not widen it.
        const Extent ink = glyph_extent(line, c.x_start);
        const double box_x0 = swf::twips_to_px(text->bounds.xmin),
                     box_x1 = swf::twips_to_px(text->bounds.xmax);
        const double box_y0 = swf::twips_to_px(text->bounds.ymin),
                     box_y1 = swf::twips_to_px(text->bounds.ymax);
        if (c.x) {
            // 0.05 px is a single twip, the smallest step the stored box can take.
            EXPECT_NEAR(box_x0, c.x->from, 0.05);
            EXPECT_NEAR(box_x1, c.x->to, 0.05);
        } else {
            EXPECT_NEAR(box_x0, ink.xmin, 0.1);
            EXPECT_NEAR(box_x1, ink.xmax, 0.1);
        }
        if (c.y) {
            EXPECT_NEAR(box_y0, c.y->from, 0.05);
            EXPECT_NEAR(box_y1, c.y->to, 0.05);
        } else {
            EXPECT_NEAR(box_y0, ink.ymin, 0.1);
            EXPECT_NEAR(box_y1, ink.ymax, 0.1);
        }
    }
}

TEST(ContentTexts, AdvancesAreTheFacesOwnAtTheTextsHeight) {
    // The 20 px line of text 36: "H" 311 twips, "w" 289, "m" 333, space 100;
    // its glyphs end at x 266 while its box reaches 279.9.
    const swf::DefineText* text = find_tag<swf::DefineText>(36);
    ASSERT_NE(text, nullptr);
    const auto& glyphs = text->records.at(0).glyphs;
    // The checks below read up to index 4, the "m" of "many".
    ASSERT_GE(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[0].advance, 311); // H
    EXPECT_EQ(glyphs[2].advance, 289); // w
    EXPECT_EQ(glyphs[3].advance, 100); // space
    EXPECT_EQ(glyphs[4].advance, 333); // m
    // The advances add up to 267.15 px, but the ink of the last glyph stops short of where the pen
    // ends.
    EXPECT_NEAR(glyph_extent(text->records[0], 0).xmax, 266, 0.5);
}

TEST(ContentTexts, TwinTextsDifferOnlyInColour) {
    for (auto [a, b] : {std::pair<uint16_t, uint16_t>{39, 40}, {51, 53}}) {
        const swf::DefineText* first = find_tag<swf::DefineText>(a);
        const swf::DefineText* second = find_tag<swf::DefineText>(b);
        ASSERT_TRUE(first && second);
        // Gives a copy of the second text the id and colour of the first and compares the whole
        // tags, so a difference in box, offsets, font or glyphs also fails.
        swf::DefineText recoloured = *second;
        recoloured.id = first->id;
        recoloured.records.at(0).color = first->records.at(0).color;
        EXPECT_EQ(recoloured, *first) << a << " and " << b;
        // Without this, two texts of the same colour would pass as twins.
        EXPECT_NE(first->records[0].color, second->records[0].color);
    }
}

} // namespace
