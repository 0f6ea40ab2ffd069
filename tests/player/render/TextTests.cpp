// Text: static texts from embedded glyphs, text fields from system fonts
// (faces, substitutes, alignment, stretching, Cyrillic, border, caret and
// selection). Their UTF-8 is decoded by base/Utf8.h, tested in tests/base.

#include "Fixtures.h"

#include "base/Utf8.h"
#include "player/render/DrawList.h"
#include "player/render/EmbeddedFonts.h"
#include "swf/Units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace fonts;
using namespace raster;
using namespace render;
using movie::Matrix;

namespace {

// Red is 242, not 255, so an exact compare tells a white pixel from untouched paper. The two are
// only 13 levels apart, though, so ink_of counts white as paper.
Pixel const kPaper = premultiplied(242, 255, 255, 255);

struct Ink {
    // The box starts inside out, so the first ink pixel sets all four sides through min and max.
    // Without ink the sides mean nothing and width() is negative, so tests ask any() before they
    // rely on the measures.
    int xmin = 1 << 30, ymin = 1 << 30, xmax = -1, ymax = -1;
    int pixels = 0;
    bool any() const { return pixels > 0; }
    // Both sides are inclusive, hence the + 1: ink in columns 3 to 12 is 10 wide. The result is a
    // double so that the ratio of two widths keeps its fraction.
    double width() const { return xmax - xmin + 1; }
    double height() const { return ymax - ymin + 1; }
};

// Where a bitmap differs clearly from the paper colour.
Ink ink_of(const Bitmap& bitmap) {
    Ink ink;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            Pixel const p = bitmap.at(x, y);
            // The difference is summed over three channels. Black on this paper gives 242 + 255 +
            // 255 = 752, so a pixel counts once black covers about an eighth of it; fainter edge
            // pixels are left out of the box.
            if (std::abs(p.r - kPaper.r) + std::abs(p.g - kPaper.g) + std::abs(p.b - kPaper.b) < 96)
                continue;
            ink.xmin = std::min(ink.xmin, x);
            ink.xmax = std::max(ink.xmax, x);
            ink.ymin = std::min(ink.ymin, y);
            ink.ymax = std::max(ink.ymax, y);
            ++ink.pixels;
        }
    }
    return ink;
}

// The width and height given here are the box's right and bottom edges in pixels, not its size:
// the box starts at -40 twips, 2 px left of and above the origin. A width of 102 thus makes a box
// 104 px wide. The align values are 0 for left, 1 for right and 2 for centre.
swf::DefineEditText field_of(double width, double height, double font_px, uint8_t align,
                             uint16_t flags = 0) {
    swf::DefineEditText field;
    field.bounds = {-40, swf::px_to_twips(width), -40, swf::px_to_twips(height)};
    field.font_height = static_cast<uint16_t>(swf::px_to_twips(font_px));
    field.color = swf::Rgba{0, 0, 0, 255};
    field.layout = swf::DefineEditText::Layout{align, 0, 0, 0, 40};
    field.flags = flags;
    return field;
}

// GoogleTest builds a new fixture for each test, so every test has its own Renderer. Within a
// test, layout_text_field is given this renderer's font library, so the positions it returns come
// from the same faces that draw() uses.
class RenderTextField : public ::testing::Test {
  protected:
    Bitmap draw(const TextFieldView& view, const Matrix& matrix, int width = 300,
                int height = 200) {
        Bitmap bitmap(width, height);
        bitmap.fill(kPaper);
        DrawItem item;
        // The item holds only the address of the view, so the view, and the definition it points
        // to, must live until the draw below returns.
        item.content = EditTextItem{&view};
        item.matrix = matrix;
        m_renderer.draw(item, bitmap);
        return bitmap;
    }
    Renderer m_renderer;
};

} // namespace

TEST_F(RenderTextField, FontsResolveToTheNamedFaceOrAFreeStandIn) {
    FontLibrary& fonts = m_renderer.fonts();
    // Faces are compared by pointer throughout this test, so it relies on the library handing out
    // the same FontFace each time a request resolves to the same face.
    FontFace* times = fonts.face("Times New Roman", FontWeight::Bold);
    FontFace* arial = fonts.face("Arial", FontWeight::Bold);
    ASSERT_NE(times, nullptr);
    ASSERT_NE(arial, nullptr);
    EXPECT_NE(times, arial);
    // A " Cyr" name is the same family.
    EXPECT_EQ(fonts.face("Times New Roman Cyr", FontWeight::Bold), times);
    // Bold asks for the bold face, italic for the italic one.
    EXPECT_NE(fonts.face("Arial", FontWeight::Regular), arial);
    FontFace* italic = fonts.face("Times New Roman", FontWeight::Bold, FontSlant::Italic);
    ASSERT_NE(italic, nullptr);
    EXPECT_NE(italic, times);
    EXPECT_EQ(fonts.face("Times New Roman Cyr", FontWeight::Bold, FontSlant::Italic), italic);
    // Heavy and condensed names get a face, and not the one for Arial.
    for (char const* name : {"Arial Black", "Impact"}) {
        // Which face stands in depends on the fonts installed, so the test asks only that there is
        // one and that it is not plain bold Arial.
        FontFace* face = fonts.face(name, FontWeight::Bold);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_NE(face, arial) << name;
    }
    // A missing font falls back without an error.
    EXPECT_NE(fonts.face("No Such Font At All", FontWeight::Bold), nullptr);
    EXPECT_NE(fonts.face("", FontWeight::Regular), nullptr);
}

TEST_F(RenderTextField, AlignsTheLineInsideTheBoxLessTwoPixels) {
    struct Case {
        uint8_t align;
        const char* name;
    };
    for (auto const& c : {Case{0, "left"}, Case{1, "right"}, Case{2, "centre"}}) {
        auto const definition = field_of(102, 19.9, 16, c.align);
        TextFieldView const view{&definition, "Arial", FontWeight::Bold, "4096", Focus::None, 0, 0};
        FieldLayout const layout = layout_text_field(view, m_renderer.fonts());
        // There is one x before each character and one after the last, so the four digits give
        // five, and back() - front() is the length of the line.
        ASSERT_EQ(layout.x.size(), 5u);
        double const line_width = layout.x.back() - layout.x.front();
        // A line collapsed to no width would meet the position checks below just as well, so its
        // length is checked first.
        EXPECT_GT(line_width, 20) << c.name;
        // The box runs from -2 to 102: text from 0, to 100, or about 50.
        double const expected[] = {layout.x.front(), layout.x.back(),
                                   (layout.x.front() + layout.x.back()) / 2};
        double const wanted[] = {0.0, 100.0, 50.0};
        // align picks the pair to compare: the line's start must be at 0 for left, its end at 100
        // for right, its middle at 50 for centre. The first array holds what the layout gave, the
        // second what it must give.
        EXPECT_NEAR(expected[c.align], wanted[c.align], 1e-9) << c.name;

        // And the ink lands there: at the left edge, the right edge or the middle.
        Ink const ink = ink_of(draw(view, Matrix::translation(10, 10)));
        ASSERT_TRUE(ink.any()) << c.name;
        // The 10 is the translation passed to draw(). Ink may spill one pixel past the line's ends
        // through smoothing, and may begin up to three pixels inside them, since glyphs keep some
        // blank space at their sides.
        double const left = 10 + layout.x.front(), right = 10 + layout.x.back();
        EXPECT_GE(ink.xmin, left - 1) << c.name;
        EXPECT_LE(ink.xmax, right + 1) << c.name;
        EXPECT_LT(ink.xmin, left + 3) << c.name;
        EXPECT_GT(ink.xmax, right - 3) << c.name;
    }
}

TEST_F(RenderTextField, StretchedFieldStretchesItsGlyphs) {
    auto const definition = field_of(102, 19.9, 16, 0);
    TextFieldView const view{&definition, "Arial", FontWeight::Bold, "42", Focus::None, 0, 0};
    Ink const plain = ink_of(draw(view, Matrix::translation(5, 5)));
    // The stretched box ends at 5 + 102 * 2.067 = 215.9 across and 5 + 19.9 * 7.547 = 155.2 down,
    // inside the 300 x 200 bitmap, so the ink is not cut off. The tolerances below allow for ink
    // boxes being measured in whole pixels.
    Ink const stretched = ink_of(draw(view, Matrix{2.067307, 0, 0, 7.547073, 5, 5}, 300, 200));
    ASSERT_TRUE(plain.any());
    ASSERT_TRUE(stretched.any());
    EXPECT_NEAR(stretched.width() / plain.width(), 2.067, 0.15);
    EXPECT_NEAR(stretched.height() / plain.height(), 7.547, 0.5);
}

TEST_F(RenderTextField, CyrillicTextDrawsWithRealGlyphs) {
    std::string const text = "Отлично, снайпер";
    FontFace* face = m_renderer.fonts().face("Times New Roman Cyr", FontWeight::Bold);
    ASSERT_NE(face, nullptr);
    // This checks the face alone; the drawing below checks that the renderer gets from the UTF-8
    // text to those glyphs.
    for (char32_t code : base::decode_utf8(text))
        EXPECT_TRUE(face->has_glyph(code)) << static_cast<uint32_t>(code);

    auto const definition = field_of(395, 49.6, 20, 2);
    TextFieldView view{
        &definition, "Times New Roman Cyr", FontWeight::Bold, text, Focus::None, 0, 0};
    Bitmap const cyrillic = draw(view, Matrix::translation(0, 0), 400, 60);
    // Sixteen marks, one for each character of the Cyrillic text. Were the letters drawn as
    // question marks, the two bitmaps would match and the difference would be 0.
    std::string const question_marks_text(16, '?');
    view.text = question_marks_text;
    Bitmap const question_marks = draw(view, Matrix::translation(0, 0), 400, 60);
    EXPECT_TRUE(ink_of(cyrillic).any());
    EXPECT_GT(fixtures::max_difference(cyrillic, question_marks), 100);
}

TEST_F(RenderTextField, MissingFontStillDrawsTheText) {
    auto const definition = field_of(102, 19.9, 16, 0);
    TextFieldView const view{
        &definition, "No Such Font At All", FontWeight::Bold, "12", Focus::None, 0, 0};
    Ink const ink = ink_of(draw(view, Matrix::translation(10, 10)));
    EXPECT_TRUE(ink.any());
}

TEST_F(RenderTextField, BorderedFieldIsWhiteInsideABlackLine) {
    auto const definition = field_of(138.95, 24.15, 20, 0, swf::DefineEditText::kBorder);
    TextFieldView const view{
        &definition, "Times New Roman", FontWeight::Bold, "", Focus::None, 0, 0};
    Bitmap const bitmap = draw(view, Matrix::translation(20, 20));
    // Box from (18, 18) to (158.95, 44.15).
    EXPECT_EQ(bitmap.at(80, 30), premultiplied(255, 255, 255, 255));
    // A limit of 128 rather than exact black lets the line cover its pixel only in part.
    EXPECT_LT(bitmap.at(80, 18).r, 128) << "top line";
    EXPECT_LT(bitmap.at(18, 30).r, 128) << "left line";
    EXPECT_EQ(bitmap.at(80, 10), kPaper) << "outside";
    // Without the border flag nothing but text is drawn.
    auto const plain = field_of(138.95, 24.15, 20, 0);
    TextFieldView const plain_view{&plain, "Times New Roman", FontWeight::Bold, "", Focus::None, 0,
                                   0};
    EXPECT_FALSE(ink_of(draw(plain_view, Matrix::translation(20, 20))).any());
}

TEST_F(RenderTextField, FocusedFieldShowsCaretOrSelection) {
    auto const definition = field_of(138.95, 24.15, 20, 0, swf::DefineEditText::kBorder);
    TextFieldView view{&definition, "Times New Roman", FontWeight::Bold, "", Focus::Focused, 0, 0};
    // An empty focused field: the caret at the text's start, x = 0 in the field.
    Bitmap const caret = draw(view, Matrix::translation(20, 20));
    // The translation puts the field's x = 0 at column 20, and row 30 lies within the height of
    // the line. The same pixel is read again without focus, where it must be light, so the dark
    // one can only be the caret.
    EXPECT_LT(caret.at(20, 30).r, 128);
    view.focus = Focus::None;
    EXPECT_GT(draw(view, Matrix::translation(20, 20)).at(20, 30).r, 200);

    // "55555" with characters 1 to 3 selected: black behind them, text white.
    view.text = "55555";
    view.focus = Focus::Focused;
    // Offsets lie between characters, so 1 and 3 take in two of the five digits, the second and
    // third, which span layout.x[1] to layout.x[3].
    view.selection_anchor = 1;
    view.caret = 3;
    FieldLayout const layout = layout_text_field(view, m_renderer.fonts());
    Bitmap const selected = draw(view, Matrix::translation(20, 20));
    int dark = 0, light = 0;
    for (int y = 23; y < 40; ++y) {
        // The field is drawn at 20; starting at 21 and stopping at 19 trims about a pixel from
        // each end, which keeps the selection's edges out of the count. Rows 23 to 39 stay inside
        // the border.
        for (int x = static_cast<int>(21 + layout.x[1]); x < static_cast<int>(19 + layout.x[3]);
             ++x) {
            Pixel const p = selected.at(x, y);
            // Greys between 60 and 200 are smoothed glyph edges and count as neither. Both totals
            // are needed: black text on black would leave no light pixels, white on white no dark
            // ones.
            dark += p.r < 60;
            light += p.r > 200;
        }
    }
    EXPECT_GT(dark, 50) << "selection background";
    EXPECT_GT(light, 20) << "white text on it";
    // Outside the selection the text is black on white.
    int const unselected = static_cast<int>(20 + (layout.x[3] + layout.x[5]) / 2);
    EXPECT_GT(selected.at(unselected, 24).r, 200);
}

namespace {

// Two glyphs: a 512-unit square (index 0) and a bar (index 1).
class TwoGlyphs : public GlyphSource {
  public:
    TwoGlyphs() {
        // Glyph space has y growing downwards with the baseline at 0, so both shapes stand on the
        // baseline and reach up to -512.
        for (double width : {512.0, 128.0}) {
            movie::ShapeGeometry glyph;
            auto& layer = glyph.layers.emplace_back();
            layer.fills = {{fixtures::rgb(0, 0, 0)}};
            fixtures::PathBuilder(layer)
                .move(0, -512)
                .styles(0, 1)
                .line(width, -512)
                .line(width, 0)
                .line(0, 0)
                .line(0, -512);
            m_glyphs.push_back(glyph);
        }
    }
    // Answers for font 7 only, and with null for an index past the end. The pointers stay valid as
    // long as the object, because m_glyphs is not changed after the constructor.
    const movie::ShapeGeometry* glyph(uint16_t font_id, uint32_t index) const override {
        return font_id == 7 && index < m_glyphs.size() ? &m_glyphs[index] : nullptr;
    }

  private:
    std::vector<movie::ShapeGeometry> m_glyphs;
};

} // namespace

TEST(RenderText, StaticTextPlacesEachGlyphAtThePenScaledByHeight) {
    swf::DefineText text;
    text.bounds = {0, 2000, 0, 600};
    swf::TextRecord record;
    // This must be the id that TwoGlyphs answers to, or no glyph would be found.
    record.font_id = 7;
    record.height = 400; // 20 px: glyphs scaled by 20 / 1024
    record.color = swf::Rgba{200, 0, 0, 255};
    record.x_offset = 20;                           // 1 px
    record.y_offset = 400;                          // baseline at 20 px
    // Advances are in twips and are not scaled by the height: 300 is 15 px. With the translation
    // of 2 the pen stands at 3, 18 and 33. The square is 512 * 20 / 1024 = 10 px wide.
    record.glyphs = {{0, 300}, {9, 300}, {1, 300}}; // index 9 does not exist: skipped, advance kept
    text.records.push_back(record);

    TwoGlyphs const glyphs;
    Bitmap bitmap(80, 30);
    bitmap.fill(kPaper);
    Rasterizer rasterizer;
    draw_static_text(text, glyphs, Matrix::translation(2, 0), {}, bitmap, rasterizer);
    // The square: x 3 to 13, y 10 to 20. The bar: pen at 3 + 30 = 33, 2.5 wide.
    EXPECT_EQ(bitmap.at(8, 15), premultiplied(200, 0, 0, 255));
    EXPECT_EQ(bitmap.at(8, 8), kPaper);
    EXPECT_EQ(bitmap.at(14, 15), kPaper);
    EXPECT_EQ(bitmap.at(20, 15), kPaper) << "the missing glyph draws nothing";
    // The bar covers 33 to 35.5, so column 34 is fully covered and 36 is clear; column 35, half
    // covered, is not tested.
    EXPECT_EQ(bitmap.at(34, 15), premultiplied(200, 0, 0, 255));
    EXPECT_EQ(bitmap.at(36, 15), kPaper);
}

TEST(RenderText, EmbeddedFontsServeGlyphsAndFieldFonts) {
    swf::StyleChange start;
    start.move_to = swf::StyleChange::MoveTo{0, -500};
    start.fill_style0 = 1;
    // From (0, -500) the edges run right, down, left and up again, closing a bar 100 wide that
    // stands on the baseline. The empty glyph before it makes the bar index 1.
    swf::Glyph const bar{start, swf::StraightEdge{100, 0}, swf::StraightEdge{0, 500},
                         swf::StraightEdge{-100, 0}, swf::StraightEdge{0, -500}};
    EmbeddedFonts fonts;
    fonts.add(swf::DefineFont{10, {swf::Glyph{}, bar}});
    // Font 10 arrives in two tags joined by their id: the outlines above, the name and style here.
    // Font 48 below carries both in one tag.
    fonts.add(swf::DefineFontInfo2{10, "Times New Roman", 0x13, 1, {32, 124}});
    swf::DefineFont2 combined;
    combined.id = 48;
    combined.flags = swf::DefineFont2::kWideCodes | swf::DefineFont2::kBold;
    combined.name = "Times New Roman Cyr";
    fonts.add(combined);
    // Font 58 has a name but no outlines, and must still serve as a field font. Its flags differ
    // from font 10's only in the bit 0x02, which is what makes one Regular and the other Bold.
    swf::DefineFontInfo2 regular{58, "Impact", 0x11, 1, {}};
    fonts.add(regular);

    ASSERT_NE(fonts.glyph(10, 1), nullptr);
    EXPECT_TRUE(movie::contains(*fonts.glyph(10, 1), {50, -250}));
    // Index 2 is one past the last glyph of font 10.
    EXPECT_EQ(fonts.glyph(10, 2), nullptr);
    EXPECT_EQ(fonts.glyph(48, 0), nullptr) << "a font of no glyphs";
    EXPECT_EQ(fonts.glyph(99, 0), nullptr);
    ASSERT_NE(fonts.field_font(10), nullptr);
    EXPECT_EQ(fonts.field_font(10)->name, "Times New Roman");
    EXPECT_EQ(fonts.field_font(10)->weight, FontWeight::Bold);
    EXPECT_EQ(fonts.field_font(48)->weight, FontWeight::Bold);
    EXPECT_EQ(fonts.field_font(58)->weight, FontWeight::Regular);
    EXPECT_EQ(fonts.field_font(11), nullptr);
}
