#pragma once

// The movie's font definitions as drawing needs them: each glyph outline
// decoded once (em units) for static texts, and each font's name and bold
// and italic flags for the text fields that name it. Fill it from the
// definition tags as the movie is loaded; hand it to static-text draw items.

#include "player/fonts/FontLibrary.h"
#include "player/movie/ShapeGeometry.h"
#include "player/render/StaticText.h"
#include "swf/Tags.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace render {

struct FieldFont {
    std::string name;                                      // "Times New Roman", ...
    fonts::FontWeight weight = fonts::FontWeight::Regular; // the definition's bold flag
    fonts::FontSlant slant = fonts::FontSlant::Upright;    // the definition's italic flag
};

class EmbeddedFonts : public GlyphSource {
  public:
    void add(const swf::DefineFont& font);
    void add(const swf::DefineFontInfo2& info); // names the font of the same id
    void add(const swf::DefineFont2& font);

    const movie::ShapeGeometry* glyph(uint16_t font_id, uint32_t index) const override;
    // nullptr for a font id that no definition names.
    const FieldFont* field_font(uint16_t font_id) const;

  private:
    std::map<uint16_t, std::vector<movie::ShapeGeometry>> m_glyphs;
    std::map<uint16_t, FieldFont> m_names;
};

} // namespace render
