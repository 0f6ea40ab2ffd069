// Our TrueType reader (the browser's text-field fonts) against FreeType (the
// Linux desktop's): every character of the faces the page ships must give
// the same glyph, the same advance and the same outline edges, so the two
// builds draw the same pixels. And a damaged file is refused, not read past.

#include "player/fonts/FontOutline.h"
#include "player/fonts/TrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// The faces the page ships, from the packages the desktop finds them in.
const char* const kShippedFaces[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
};

std::vector<uint8_t> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fonts::GlyphOutlineBuilder& builder(void* user) {
    return *static_cast<fonts::GlyphOutlineBuilder*>(user);
}

// FreeType's outline walk handed to the same builder the Linux font library uses.
movie::ShapeGeometry freetype_outline(FT_Face face, FT_UInt index, double& advance) {
    movie::ShapeGeometry shape;
    advance = -1;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return shape;
    advance = static_cast<double>(face->glyph->advance.x);
    fonts::GlyphOutlineBuilder outline(shape, 1.0);
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        builder(user).move_to(to->x, to->y);
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        builder(user).line_to(to->x, to->y);
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
        builder(user).conic_to(c->x, c->y, to->x, to->y);
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };
    EXPECT_EQ(FT_Outline_Decompose(&face->glyph->outline, &funcs, &outline), 0);
    outline.finish();
    return shape;
}

bool same_edges(const movie::ShapeGeometry& a, const movie::ShapeGeometry& b) {
    if (a.layers.size() != b.layers.size())
        return false;
    for (std::size_t l = 0; l < a.layers.size(); ++l) {
        auto const &ea = a.layers[l].edges, &eb = b.layers[l].edges;
        if (ea.size() != eb.size())
            return false;
        for (std::size_t i = 0; i < ea.size(); ++i)
            if (ea[i].from.x != eb[i].from.x || ea[i].from.y != eb[i].from.y ||
                ea[i].to.x != eb[i].to.x || ea[i].to.y != eb[i].to.y ||
                ea[i].control.x != eb[i].control.x || ea[i].control.y != eb[i].control.y ||
                ea[i].curved != eb[i].curved)
                return false;
    }
    return true;
}

class FreeTypeLibrary {
  public:
    FreeTypeLibrary() { EXPECT_EQ(FT_Init_FreeType(&m_library), 0); }
    ~FreeTypeLibrary() { FT_Done_FreeType(m_library); }
    FT_Library get() const { return m_library; }

  private:
    FT_Library m_library = nullptr;
};

TEST(TrueTypeFont, EveryCharacterOfTheShippedFacesMatchesFreeType) {
    FreeTypeLibrary library;
    for (const char* path : kShippedFaces) {
        SCOPED_TRACE(path);
        if (!fs::exists(path))
            GTEST_SKIP() << "font package not installed: " << path;
        auto ours = fonts::TrueTypeFont::read(read_bytes(path));
        ASSERT_FALSE(ours.is_error()) << ours.error().describe();
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library.get(), path, 0, &face), 0);
        EXPECT_EQ(ours->units_per_em(), face->units_per_EM);
        EXPECT_EQ(ours->ascender(), face->ascender);
        EXPECT_EQ(ours->descender(), face->descender);

        int characters = 0, mismatches = 0;
        FT_UInt index = 0;
        for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
             code = FT_Get_Next_Char(face, code, &index)) {
            ++characters;
            // And a character the face lacks maps to the missing glyph in both.
            ASSERT_EQ(ours->glyph_index(static_cast<char32_t>(code)), index) << code;
            double advance = 0;
            movie::ShapeGeometry const expected = freetype_outline(face, index, advance);
            movie::ShapeGeometry shape;
            fonts::GlyphOutlineBuilder outline(shape, 1.0);
            auto const ours_advance = ours->load_glyph(static_cast<uint16_t>(index), outline);
            ASSERT_FALSE(ours_advance.is_error()) << code << ": " << ours_advance.error().reason;
            outline.finish();
            if (ours_advance.value() != advance || !same_edges(shape, expected)) {
                if (++mismatches <= 5)
                    ADD_FAILURE() << "U+" << std::hex << code << " differs from FreeType";
            }
        }
        EXPECT_EQ(ours->glyph_index(0x10FFFF), FT_Get_Char_Index(face, 0x10FFFF));
        EXPECT_GT(characters, 200);
        EXPECT_EQ(mismatches, 0) << "of " << characters << " characters";
        FT_Done_Face(face);
    }
}

TEST(TrueTypeFont, DamagedFilesAreRefusedWherePartOfThemIsMissing) {
    fs::path const path = kShippedFaces[0];
    if (!fs::exists(path))
        GTEST_SKIP() << "font package not installed: " << path;
    std::vector<uint8_t> const whole = read_bytes(path);
    // Cut anywhere in the directory or the tables: an error, never a read past the end.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{11}, std::size_t{100}, whole.size() / 3, whole.size() - 1}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> const cut(whole.begin(), whole.begin() + static_cast<long>(size));
        EXPECT_TRUE(fonts::TrueTypeFont::read(cut).is_error());
    }
    // Not a TrueType file at all.
    EXPECT_TRUE(fonts::TrueTypeFont::read(std::vector<uint8_t>(64, 0x41)).is_error());

    // Every glyph's bytes scrambled in place: each load ends, maybe with an error.
    auto font = fonts::TrueTypeFont::read(std::vector<uint8_t>(whole));
    ASSERT_FALSE(font.is_error());
    std::vector<uint8_t> scrambled = whole;
    for (std::size_t i = whole.size() / 2; i < whole.size(); i += 7)
        scrambled[i] = static_cast<uint8_t>(scrambled[i] * 31 + 17);
    auto damaged = fonts::TrueTypeFont::read(std::move(scrambled));
    if (!damaged.is_error()) {
        for (int glyph = 0; glyph < damaged->glyph_count(); ++glyph) {
            movie::ShapeGeometry shape;
            fonts::GlyphOutlineBuilder outline(shape, 1.0);
            (void)damaged->load_glyph(static_cast<uint16_t>(glyph), outline);
        }
    }
}

} // namespace
