#pragma once

// System fonts for text fields: the system finds the face a font
// definition names (its family, bold and italic flags) and reads its glyph
// outlines, which then draw through the same rasterizer as everything else.
// One back-end is built per target: on Linux fontconfig and FreeType
// (FontLibraryFontconfig.cpp), on Windows GDI (FontLibraryGdi.cpp: the face
// GDI chooses for the name, its outlines through GetGlyphOutlineW), in the
// browser the font files shipped with the page (FontLibraryFiles.cpp).
//
// The movie names Windows fonts. On Linux, where the named family is not installed a
// table of free stand-ins is tried in order (metric-compatible Liberation
// faces for Times New Roman and Arial, heavy and condensed faces for Arial
// Black and Impact, DejaVu last); a " Cyr" suffix names the same family.
// A name nothing matches falls back to the system's sans-serif face, and
// without any font at all the field simply shows no text.

#include "player/movie/ShapeGeometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace fonts {

// How a font definition asks for its face: its bold and its italic flag.
enum class FontWeight { Regular, Bold };
enum class FontSlant { Upright, Italic };

// A glyph in em units (1.0 = the font height), y down, baseline at 0.
struct FontGlyph {
    movie::ShapeGeometry outline; // one fill, non-zero rule by construction
    double advance = 0;
};

class FontFace {
  public:
    struct Handle; // the FreeType face or the GDI font, kept out of this header

    FontFace(std::unique_ptr<Handle> handle, std::string family, std::string file, bool embolden);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& family() const { return m_family; }
    const std::string& file() const { return m_file; }
    double ascent() const { return m_ascent; }   // em units, positive
    double descent() const { return m_descent; } // em units, positive
    bool has_glyph(char32_t code) const;
    // The glyph for `code`, or the face's missing-glyph outline.
    const FontGlyph& glyph(char32_t code);

  private:
    std::unique_ptr<Handle> m_handle;
    std::string m_family;
    std::string m_file;
    bool m_embolden = false;
    double m_ascent = 0.8;
    double m_descent = 0.2;
    std::unordered_map<char32_t, FontGlyph> m_glyphs;
};

class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face to draw a field whose font definition names the family
    // `name` with these flags; nullptr only when the system has no usable
    // font at all.
    FontFace* face(std::string_view name, FontWeight weight, FontSlant slant = FontSlant::Upright);

  private:
    // The back-end's own: its handles, how it finds a face, the faces it
    // opened.
    struct Library;
    // The back-end's pick for a definition (face() keeps what it picked).
    FontFace* choose(std::string_view name, FontWeight weight, FontSlant slant);

    std::unique_ptr<Library> m_library;
    std::map<std::tuple<std::string, FontWeight, FontSlant>, FontFace*> m_chosen;
};

} // namespace fonts
