// Text-field fonts on Linux: fontconfig chooses the face, FreeType reads its
// outlines.

#include "player/fonts/FontLibrary.h"
#include "player/fonts/FontNames.h"

#include "player/fonts/FontOutline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fonts {

struct FontFace::Handle {
    FT_Face face = nullptr;
    ~Handle() {
        if (face)
            FT_Done_Face(face);
    }
};

struct FontLibrary::Library {
    bool opened = false;
    FcConfig* config = nullptr;
    FT_Library freetype = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces; // by file, index and boldness

    // The face fontconfig matches for `family`, at fontconfig's `fc_weight`;
    // with `exact_family`, only a face of that family counts.
    FontFace* load(std::string_view family, int fc_weight, bool exact_family, FontWeight weight,
                   FontSlant slant);

    ~Library() {
        faces.clear(); // before the library they come from
        if (config)
            FcConfigDestroy(config);
        if (freetype)
            FT_Done_FreeType(freetype);
    }
};

namespace {

// How much heavier a synthesised bold face draws, in ems per side.
constexpr double kEmbolden = 1.0 / 40;

struct Candidate {
    const char* family;
    int weight; // fontconfig weight; 0 for the weight asked for
};

struct Substitution {
    const char* name; // lower case
    std::vector<Candidate> candidates;
};

// Free faces standing in for the fonts the movie names, best first.
const std::vector<Substitution>& substitutions() {
    static const std::vector<Substitution> table = {
        {"times new roman", {{"Liberation Serif", 0}, {"DejaVu Serif", 0}}},
        {"arial", {{"Liberation Sans", 0}, {"DejaVu Sans", 0}}},
        {"arial black",
         {{"Lato", FC_WEIGHT_BLACK}, {"Roboto", FC_WEIGHT_BLACK}, {"DejaVu Sans", FC_WEIGHT_BOLD}}},
        {"impact",
         {{"Roboto Condensed", FC_WEIGHT_BOLD}, {"DejaVu Sans Condensed", FC_WEIGHT_BOLD}}},
    };
    return table;
}

GlyphOutlineBuilder& builder(void* user) {
    return *static_cast<GlyphOutlineBuilder*>(user);
}

double units(FT_Pos value) {
    return static_cast<double>(value);
}

int move_to(const FT_Vector* to, void* user) {
    builder(user).move_to(units(to->x), units(to->y));
    return 0;
}

int line_to(const FT_Vector* to, void* user) {
    builder(user).line_to(units(to->x), units(to->y));
    return 0;
}

int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
    builder(user).conic_to(units(control->x), units(control->y), units(to->x), units(to->y));
    return 0;
}

int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    builder(user).cubic_to(units(c1->x), units(c1->y), units(c2->x), units(c2->y), units(to->x),
                           units(to->y));
    return 0;
}

} // namespace

FontFace::FontFace(std::unique_ptr<Handle> handle, std::string family, std::string file,
                   bool embolden)
    : m_handle(std::move(handle)), m_family(std::move(family)), m_file(std::move(file)),
      m_embolden(embolden) {
    FT_Face const face = m_handle->face;
    if (face->units_per_EM > 0 && face->ascender > 0) {
        m_ascent = static_cast<double>(face->ascender) / face->units_per_EM;
        m_descent = -static_cast<double>(face->descender) / face->units_per_EM;
    }
}

FontFace::~FontFace() = default;

bool FontFace::has_glyph(char32_t code) const {
    return FT_Get_Char_Index(m_handle->face, code) != 0;
}

const FontGlyph& FontFace::glyph(char32_t code) {
    auto found = m_glyphs.find(code);
    if (found != m_glyphs.end())
        return found->second;
    FontGlyph& glyph = m_glyphs[code];
    FT_Face const face = m_handle->face;
    if (face->units_per_EM == 0)
        return glyph;
    double const scale = 1.0 / face->units_per_EM;
    FT_UInt const index = FT_Get_Char_Index(face, code);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return glyph;
    FT_GlyphSlot const slot = face->glyph;
    glyph.advance = static_cast<double>(slot->advance.x) * scale;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return glyph;
    if (m_embolden) {
        auto const strength = static_cast<FT_Pos>(face->units_per_EM * kEmbolden * 2);
        FT_Outline_Embolden(&slot->outline, strength);
        glyph.advance += static_cast<double>(strength) * scale;
    }
    GlyphOutlineBuilder outline(glyph.outline, scale);
    FT_Outline_Funcs funcs{};
    funcs.move_to = move_to;
    funcs.line_to = line_to;
    funcs.conic_to = conic_to;
    funcs.cubic_to = cubic_to;
    if (FT_Outline_Decompose(&slot->outline, &funcs, &outline) != 0)
        outline.clear();
    outline.finish();
    return glyph;
}

// Reading the system's font configuration takes longer than drawing many
// frames, so it waits for the first text field instead of delaying start-up.
FontLibrary::FontLibrary() : m_library(std::make_unique<Library>()) {}

FontLibrary::~FontLibrary() = default;

FontFace* FontLibrary::Library::load(std::string_view family, int fc_weight, bool exact_family,
                                     FontWeight weight, FontSlant slant) {
    if (!opened) {
        opened = true;
        config = FcInitLoadConfigAndFonts();
        if (FT_Init_FreeType(&freetype) != 0)
            freetype = nullptr;
    }
    if (!config || !freetype)
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    std::string const family_name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fc_weight);
    FcPatternAddInteger(pattern, FC_SLANT,
                        slant == FontSlant::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;

    // fontconfig always answers with something; only a face of the family
    // asked for counts as found, so the substitution table gets its turn.
    std::string matched_family;
    bool family_found = !exact_family;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        std::string const name(reinterpret_cast<const char*>(value));
        if (i == 0)
            matched_family = name;
        if (lower(name) == lower(family)) {
            family_found = true;
            matched_family = name;
        }
    }
    FcChar8* file = nullptr;
    int index = 0;
    int matched_weight = FC_WEIGHT_REGULAR;
    bool const has_file = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight);
    std::string const path = has_file ? reinterpret_cast<const char*>(file) : "";
    FcPatternDestroy(match);
    if (!family_found || path.empty())
        return nullptr;

    // A bold definition without a bold face on the system draws the
    // regular one emboldened.
    bool const embolden = weight == FontWeight::Bold && matched_weight < FC_WEIGHT_DEMIBOLD;
    std::string const key = path + "#" + std::to_string(index) + (embolden ? "+bold" : "");
    if (auto found = faces.find(key); found != faces.end())
        return found->second.get();
    auto handle = std::make_unique<FontFace::Handle>();
    if (FT_New_Face(freetype, path.c_str(), index, &handle->face) != 0) {
        handle->face = nullptr;
        return nullptr;
    }
    auto face = std::make_unique<FontFace>(std::move(handle), matched_family, path, embolden);
    FontFace* raw = face.get();
    faces.emplace(key, std::move(face));
    return raw;
}

FontFace* FontLibrary::choose(std::string_view name, FontWeight weight, FontSlant slant) {
    std::string const family = without_cyr_suffix(name);
    int const asked = weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;

    Library& library = *m_library;
    FontFace* chosen = family.empty() ? nullptr : library.load(family, asked, true, weight, slant);
    if (!chosen) {
        for (auto const& substitution : substitutions()) {
            if (lower(family) != substitution.name)
                continue;
            for (auto const& candidate : substitution.candidates) {
                chosen = library.load(candidate.family, candidate.weight ? candidate.weight : asked,
                                      true, weight, slant);
                if (chosen)
                    break;
            }
        }
    }
    if (!chosen)
        chosen = library.load("sans-serif", asked, false, weight, slant);
    return chosen;
}

} // namespace fonts
