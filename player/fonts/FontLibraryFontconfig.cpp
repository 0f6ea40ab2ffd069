// Text-field fonts on Linux: fontconfig chooses the face, FreeType reads its
// outlines.

#include "player/fonts/FontLibrary.h"
#include "player/fonts/FontNames.h"

#include "player/fonts/FontOutline.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

namespace {

// fontconfig and FreeType, loaded with the first text field: the game's
// start screen needs neither, and the two with their own libraries (PNG,
// zlib, Brotli) were half a megabyte of the resting window's memory.
struct SystemFonts {
    void* fontconfig = nullptr;
    void* freetype = nullptr;
// The list below is expanded twice. This first meaning declares a null pointer member for each
// call; the :: makes decltype name the library's function, not the member being declared, and
// decltype alone needs no link to the library.
#define DAVIZO_FONT_CALL(name) decltype(&::name) name = nullptr;
#define DAVIZO_FONT_CALLS                                                                          \
    DAVIZO_FONT_CALL(FcInitLoadConfigAndFonts)                                                     \
    DAVIZO_FONT_CALL(FcConfigDestroy)                                                              \
    DAVIZO_FONT_CALL(FcPatternCreate)                                                              \
    DAVIZO_FONT_CALL(FcPatternDestroy)                                                             \
    DAVIZO_FONT_CALL(FcPatternAddString)                                                           \
    DAVIZO_FONT_CALL(FcPatternAddInteger)                                                          \
    DAVIZO_FONT_CALL(FcPatternAddBool)                                                             \
    DAVIZO_FONT_CALL(FcPatternGetString)                                                           \
    DAVIZO_FONT_CALL(FcPatternGetInteger)                                                          \
    DAVIZO_FONT_CALL(FcConfigSubstitute)                                                           \
    DAVIZO_FONT_CALL(FcDefaultSubstitute)                                                          \
    DAVIZO_FONT_CALL(FcFontMatch)                                                                  \
    DAVIZO_FONT_CALL(FT_Init_FreeType)                                                             \
    DAVIZO_FONT_CALL(FT_Done_FreeType)                                                             \
    DAVIZO_FONT_CALL(FT_New_Face)                                                                  \
    DAVIZO_FONT_CALL(FT_Done_Face)                                                                 \
    DAVIZO_FONT_CALL(FT_Get_Char_Index)                                                            \
    DAVIZO_FONT_CALL(FT_Load_Glyph)                                                                \
    DAVIZO_FONT_CALL(FT_Outline_Embolden)                                                          \
    DAVIZO_FONT_CALL(FT_Outline_Decompose)
    DAVIZO_FONT_CALLS
#undef DAVIZO_FONT_CALL

    // False where either library or one of its calls is missing: the
    // fields then show no text, as on a system without fonts.
    bool load() {
        // RTLD_NOW resolves the libraries' own symbols here, so a broken installation fails at
        // this point and not in the middle of a later call.
        fontconfig = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        freetype = dlopen("libfreetype.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!fontconfig || !freetype)
            return false;
        bool found = true;
// The second meaning fills the members. The prefix picks the library: "FcFontMatch" is looked up
// in fontconfig, "FT_Load_Glyph" in FreeType. A call added to the list needs one of these two
// prefixes.
#define DAVIZO_FONT_CALL(name)                                                                     \
    name = reinterpret_cast<decltype(name)>(                                                       \
        dlsym(std::string_view(#name).starts_with("Fc") ? fontconfig : freetype, #name));          \
    found = found && name != nullptr;
        DAVIZO_FONT_CALLS
#undef DAVIZO_FONT_CALL
        return found;
    }
#undef DAVIZO_FONT_CALLS
};

// Loaded once and kept to the end: faces and configurations of any
// library point into them.
const SystemFonts* system_fonts() {
    // The static remembers failure too: after one failed load every later call gets nullptr
    // without another attempt.
    static const SystemFonts* const loaded = [] {
        static SystemFonts fonts;
        return fonts.load() ? &fonts : nullptr;
    }();
    return loaded;
}

// Only called once system_fonts() has answered.
const SystemFonts& calls() {
    // This dereferences null if loading failed. Callers are kept from that by first holding a
    // face, a configuration or a FreeType library, which exist only after a successful load.
    return *system_fonts();
}

} // namespace

// Owns the FreeType face. A null face means opening failed, and then there is nothing to release.
struct FontFace::Handle {
    FT_Face face = nullptr;
    ~Handle() {
        if (face)
            calls().FT_Done_Face(face);
    }
};

// Faces are held by unique_ptr so their addresses stay put while the map grows; FontLibrary hands
// out and remembers the raw pointers.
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
        // Members are destroyed only after this body, and FT_Done_FreeType discards the faces
        // still open in its library. Without this line each Handle would then release its face a
        // second time.
        faces.clear(); // before the library they come from
        if (config)
            calls().FcConfigDestroy(config);
        if (freetype)
            calls().FT_Done_FreeType(freetype);
    }
};

namespace {

// How much heavier a synthesised bold face draws, in ems per side.
constexpr double kEmbolden = 1.0 / 40;

struct Candidate {
    const char* family;
    int weight; // fontconfig weight; 0 for the weight asked for
};

// The name is compared with a lower-cased family, so an entry with a capital letter would never
// match.
struct Substitution {
    const char* name; // lower case
    std::vector<Candidate> candidates;
};

// Free faces standing in for the fonts the movie names, best first.
const std::vector<Substitution>& substitutions() {
    // Names match whole, so "arial black" never takes the "arial" row. Rows with a fixed weight
    // keep it whatever the definition's bold flag says, since the weight is part of how those
    // fonts look.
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

// `user` is the last argument of FT_Outline_Decompose in glyph(), and must point to a
// GlyphOutlineBuilder.
GlyphOutlineBuilder& builder(void* user) {
    return *static_cast<GlyphOutlineBuilder*>(user);
}

double units(FT_Pos value) {
    return static_cast<double>(value);
}

// The four callbacks return 0 to let FreeType go on; any other value would stop the decomposition
// and count as an error in glyph().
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

// The handle must hold an opened face. FreeType gives the descender as a negative number below the
// baseline, hence the sign change: with 2048 units per em, 1825 and -443 become 0.891 and 0.216. A
// face without usable metrics keeps the header's defaults.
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
    return calls().FT_Get_Char_Index(m_handle->face, code) != 0;
}

// The entry is stored before loading, so a glyph that fails is kept as an empty one and not tried
// again. References stay valid as more glyphs are added, because unordered_map does not move its
// elements.
const FontGlyph& FontFace::glyph(char32_t code) {
    auto found = m_glyphs.find(code);
    if (found != m_glyphs.end())
        return found->second;
    FontGlyph& glyph = m_glyphs[code];
    FT_Face const face = m_handle->face;
    if (face->units_per_EM == 0)
        return glyph;
    double const scale = 1.0 / face->units_per_EM;
    // A character the face lacks gives index 0, which is the missing-glyph outline, so it needs no
    // branch of its own.
    FT_UInt const index = calls().FT_Get_Char_Index(face, code);
    // Without scaling, the outline and the advance come in font units, so no pixel size has to be
    // set on the face and `scale` alone turns them into ems.
    if (calls().FT_Load_Glyph(face, index,
                              FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return glyph;
    // The face has one slot, overwritten by the next load, so everything needed is taken out
    // before returning.
    FT_GlyphSlot const slot = face->glyph;
    glyph.advance = static_cast<double>(slot->advance.x) * scale;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return glyph;
    if (m_embolden) {
        // The strength is the growth of the whole width, so the per-side amount is doubled: 2048
        // units give 102 after truncation, about 0.05 em. The advance grows by the same amount, or
        // the heavier letters would crowd together.
        auto const strength = static_cast<FT_Pos>(face->units_per_EM * kEmbolden * 2);
        calls().FT_Outline_Embolden(&slot->outline, strength);
        glyph.advance += static_cast<double>(strength) * scale;
    }
    GlyphOutlineBuilder outline(glyph.outline, scale);
    FT_Outline_Funcs funcs{};
    funcs.move_to = move_to;
    funcs.line_to = line_to;
    funcs.conic_to = conic_to;
    funcs.cubic_to = cubic_to;
    // The advance survives a failed decomposition, so the character still takes up its width.
    if (calls().FT_Outline_Decompose(&slot->outline, &funcs, &outline) != 0)
        outline.clear();
    outline.finish();
    return glyph;
}

// Reading the system's font configuration takes longer than drawing many
// frames, so it waits for the first text field instead of delaying start-up.
FontLibrary::FontLibrary() : m_library(std::make_unique<Library>()) {}

// Destroys the faces as well, so pointers returned by face() must not outlive the library.
FontLibrary::~FontLibrary() = default;

FontFace* FontLibrary::Library::load(std::string_view family, int fc_weight, bool exact_family,
                                     FontWeight weight, FontSlant slant) {
    if (!opened) {
        // Set before trying, so a failed start is not repeated for each field; the null check
        // below then answers for all later calls.
        opened = true;
        if (!system_fonts())
            return nullptr;
        config = calls().FcInitLoadConfigAndFonts();
        if (calls().FT_Init_FreeType(&freetype) != 0)
            freetype = nullptr;
    }
    if (!config || !freetype)
        return nullptr;
    const SystemFonts& fc = calls();
    FcPattern* pattern = fc.FcPatternCreate();
    if (!pattern)
        return nullptr;
    // A string_view need not end in a zero, which the C call requires.
    std::string const family_name(family);
    fc.FcPatternAddString(pattern, FC_FAMILY,
                          reinterpret_cast<const FcChar8*>(family_name.c_str()));
    fc.FcPatternAddInteger(pattern, FC_WEIGHT, fc_weight);
    fc.FcPatternAddInteger(pattern, FC_SLANT,
                           slant == FontSlant::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied first: the configuration's
    // rules, then defaults for what is still unset.
    fc.FcConfigSubstitute(config, pattern, FcMatchPattern);
    fc.FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = fc.FcFontMatch(config, pattern, &result);
    fc.FcPatternDestroy(pattern);
    if (!match)
        return nullptr;

    // fontconfig always answers with something; only a face of the family
    // asked for counts as found, so the substitution table gets its turn.
    std::string matched_family;
    bool family_found = !exact_family;
    FcChar8* value = nullptr;
    // A face can list several family names. If it lists "Lato" and "Lato Black" and the second was
    // asked for, the first is noted, then replaced by the matching one.
    for (int i = 0; fc.FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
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
    // A match that states no weight counts as regular, so a bold request will embolden it.
    int matched_weight = FC_WEIGHT_REGULAR;
    bool const has_file = fc.FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    fc.FcPatternGetInteger(match, FC_INDEX, 0, &index);
    fc.FcPatternGetInteger(match, FC_WEIGHT, 0, &matched_weight);
    // `file` points into `match`, so the path is copied before the pattern is destroyed.
    std::string const path = has_file ? reinterpret_cast<const char*>(file) : "";
    fc.FcPatternDestroy(match);
    if (!family_found || path.empty())
        return nullptr;

    // A bold definition without a bold face on the system draws the
    // regular one emboldened.
    bool const embolden = weight == FontWeight::Bold && matched_weight < FC_WEIGHT_DEMIBOLD;
    // An emboldened face needs its own entry because its cached glyphs are already thickened:
    // index 0 of one file may appear as "#0" and "#0+bold".
    std::string const key = path + "#" + std::to_string(index) + (embolden ? "+bold" : "");
    if (auto found = faces.find(key); found != faces.end())
        return found->second.get();
    auto handle = std::make_unique<FontFace::Handle>();
    if (fc.FT_New_Face(freetype, path.c_str(), index, &handle->face) != 0) {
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
    // "sans-serif" is a generic alias and not a face's own name, so an exact match would reject
    // the answer. Null from here means no font could be opened, and face() remembers that too.
    if (!chosen)
        chosen = library.load("sans-serif", asked, false, weight, slant);
    return chosen;
}

} // namespace fonts
