#pragma once

// The glyph outlines a movie embeds in its fonts, decoded once, for drawing
// its static texts.

#include "player/movie/LoadedMovie.h"
#include "player/render/StaticText.h"

#include <map>
#include <utility>

namespace picture {

class MovieGlyphs final : public render::GlyphSource {
  public:
    explicit MovieGlyphs(const movie::Movie& movie);

    const movie::ShapeGeometry* glyph(uint16_t font_id, uint32_t index) const override;

  private:
    std::map<std::pair<uint16_t, uint32_t>, movie::ShapeGeometry> m_glyphs;
};

} // namespace picture
