// Text-field fonts in the browser, which has no fonts to ask for: the font
// files shipped with the page (cut at build time from the same Debian
// packages that fontconfig finds on Linux) are read by our own TrueType
// reader. The page puts them into the program's file system under
// kFontDirectory before the program starts. The names the movie uses map to
// the faces fontconfig chooses for them on a Linux desktop, so the fields
// draw the same outlines and the same pixels.

#include "player/fonts/FontLibrary.h"
#include "player/fonts/FontNames.h"

#include "player/fonts/FontOutline.h"
#include "player/fonts/TrueTypeFont.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace fonts {

struct FontFace::Handle {
    TrueTypeFont font;
};

struct FontLibrary::Library {
    std::map<std::string, std::unique_ptr<FontFace>> faces; // by file

    // The shipped face of `family`, whatever the style asked for: the page
    // ships one face a family.
    FontFace* load(std::string_view family);
};

namespace {

constexpr const char* kFontDirectory = "/fonts/";
// A font file larger than this is not one of ours.
constexpr std::streamoff kMaxFontFile = 16 << 20;

struct ShippedFace {
    const char* family;
    const char* file; // in kFontDirectory
};

// What the page ships: every field of the movie asks for a bold face.
// The list agrees with DAVIZO_WEB_FONTS in host/web/WebPage.cmake.
constexpr ShippedFace kShipped[] = {
    {"Liberation Serif", "serif-bold.ttf"},
    {"Liberation Sans", "sans-bold.ttf"},
    {"Roboto Condensed", "condensed-bold.ttf"},
};

struct Substitution {
    const char* name; // lower case
    const char* family;
};

// The free stand-ins for the fonts the movie names, as on Linux.
constexpr Substitution kSubstitutions[] = {
    {"times new roman", "Liberation Serif"}, {"arial", "Liberation Sans"},
    {"impact", "Roboto Condensed"},          {"liberation serif", "Liberation Serif"},
    {"liberation sans", "Liberation Sans"},  {"roboto condensed", "Roboto Condensed"},
};

std::optional<std::vector<uint8_t>> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff const size = in.tellg();
    if (size <= 0 || size > kMaxFontFile)
        return std::nullopt;
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

} // namespace

FontFace::FontFace(std::unique_ptr<Handle> handle, std::string family, std::string file,
                   bool embolden)
    : m_handle(std::move(handle)), m_family(std::move(family)), m_file(std::move(file)),
      m_embolden(embolden) {
    // FIXME: emboldening a regular face is FreeType's; the page ships the
    // bold faces the movie asks for, so load() never asks for it here.
    (void)m_embolden;
    TrueTypeFont const& font = m_handle->font;
    if (font.ascender() > 0) {
        m_ascent = static_cast<double>(font.ascender()) / font.units_per_em();
        m_descent = -static_cast<double>(font.descender()) / font.units_per_em();
    }
}

FontFace::~FontFace() = default;

bool FontFace::has_glyph(char32_t code) const {
    return m_handle->font.glyph_index(code) != 0;
}

const FontGlyph& FontFace::glyph(char32_t code) {
    auto found = m_glyphs.find(code);
    if (found != m_glyphs.end())
        return found->second;
    FontGlyph& glyph = m_glyphs[code];
    TrueTypeFont const& font = m_handle->font;
    double const scale = 1.0 / font.units_per_em();
    // A damaged glyph draws nothing, as FreeType's failed load does on Linux.
    movie::ShapeGeometry outline_shape;
    GlyphOutlineBuilder outline(outline_shape, scale);
    auto advance = font.load_glyph(font.glyph_index(code), outline);
    if (advance.is_error())
        return glyph;
    outline.finish();
    glyph.outline = std::move(outline_shape);
    glyph.advance = advance.value() * scale;
    return glyph;
}

FontLibrary::FontLibrary() : m_library(std::make_unique<Library>()) {}

FontLibrary::~FontLibrary() = default;

FontFace* FontLibrary::Library::load(std::string_view family) {
    auto shipped = std::find_if(std::begin(kShipped), std::end(kShipped),
                                [&](const ShippedFace& face) { return face.family == family; });
    if (shipped == std::end(kShipped))
        return nullptr;
    std::string const path = std::string(kFontDirectory) + shipped->file;
    if (auto found = faces.find(path); found != faces.end())
        return found->second.get();
    auto bytes = read_file(path);
    if (!bytes)
        return nullptr;
    auto font = TrueTypeFont::read(std::move(*bytes));
    if (font.is_error())
        return nullptr;
    auto handle = std::make_unique<FontFace::Handle>(FontFace::Handle{font.release_value()});
    // FIXME: a field asking for a regular or an italic face draws the bold
    // one; the movie has none.
    auto face = std::make_unique<FontFace>(std::move(handle), shipped->family, path, false);
    FontFace* raw = face.get();
    faces.emplace(path, std::move(face));
    return raw;
}

FontFace* FontLibrary::choose(std::string_view name, FontWeight, FontSlant) {
    std::string const family = lower(without_cyr_suffix(name));
    FontFace* chosen = nullptr;
    for (const Substitution& substitution : kSubstitutions)
        if (family == substitution.name && !chosen)
            chosen = m_library->load(substitution.family);
    // Any other name draws with the sans-serif face, as fontconfig's default does.
    if (!chosen)
        chosen = m_library->load("Liberation Sans");
    return chosen;
}

} // namespace fonts
