/*
 * Decodes every embedded glyph up front into a map that is not changed afterwards, so the pointers
 * glyph() hands out hold as long as this object lives.
 */
#include "player/picture/MovieGlyphs.h"

namespace picture {

MovieGlyphs::MovieGlyphs(const movie::Movie& movie) {
    for (const auto& [id, character] : movie.characters()) {
        if (character.kind != movie::CharacterKind::Font)
            continue;
        const std::vector<swf::Glyph>* glyphs = nullptr;
        if (character.font2 != nullptr)
            glyphs = &character.font2->glyphs;
        else if (character.font != nullptr)
            glyphs = &character.font->glyphs;
        if (glyphs == nullptr)
            continue;
        for (uint32_t index = 0; index < glyphs->size(); ++index)
            m_glyphs.emplace(std::pair{id, index}, movie::decode_glyph((*glyphs)[index]));
    }
}

const movie::ShapeGeometry* MovieGlyphs::glyph(uint16_t font_id, uint32_t index) const {
    // The index is the glyph's position in its font; an unknown pair gives null, which ItemBounds
    // skips.
    auto it = m_glyphs.find({font_id, index});
    return it == m_glyphs.end() ? nullptr : &it->second;
}

} // namespace picture
