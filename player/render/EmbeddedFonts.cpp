/*
 * Keeps two tables by font id, one of decoded glyph outlines and one of names with weight and
 * slant. A DefineFont tag fills only the first, its info tag only the second, a DefineFont2 tag
 * both, so the tags of a font may come in either order. A later tag for the same id replaces what
 * it fills, and a glyph pointer handed out earlier for that id must then be dropped.
 */
#include "player/render/EmbeddedFonts.h"

namespace render {

namespace {

std::vector<movie::ShapeGeometry> decode_all(const std::vector<swf::Glyph>& glyphs) {
    std::vector<movie::ShapeGeometry> out;
    out.reserve(glyphs.size());
    for (auto const& glyph : glyphs)
        out.push_back(movie::decode_glyph(glyph));
    return out;
}

} // namespace

void EmbeddedFonts::add(const swf::DefineFont& font) {
    m_glyphs[font.id] = decode_all(font.glyphs);
}

void EmbeddedFonts::add(const swf::DefineFontInfo2& info) {
    bool const bold = (info.flags & swf::DefineFontInfo2::kBold) != 0;
    bool const italic = (info.flags & swf::DefineFontInfo2::kItalic) != 0;
    m_names[info.font_id] =
        FieldFont{info.name, bold ? fonts::FontWeight::Bold : fonts::FontWeight::Regular,
                  italic ? fonts::FontSlant::Italic : fonts::FontSlant::Upright};
}

void EmbeddedFonts::add(const swf::DefineFont2& font) {
    m_glyphs[font.id] = decode_all(font.glyphs);
    bool const bold = (font.flags & swf::DefineFont2::kBold) != 0;
    bool const italic = (font.flags & swf::DefineFont2::kItalic) != 0;
    m_names[font.id] =
        FieldFont{font.name, bold ? fonts::FontWeight::Bold : fonts::FontWeight::Regular,
                  italic ? fonts::FontSlant::Italic : fonts::FontSlant::Upright};
}

const movie::ShapeGeometry* EmbeddedFonts::glyph(uint16_t font_id, uint32_t index) const {
    auto const found = m_glyphs.find(font_id);
    // An unknown font and an index past the last glyph both give null: with three glyphs, 2 is
    // found and 3 is not.
    if (found == m_glyphs.end() || index >= found->second.size())
        return nullptr;
    return &found->second[index];
}

const FieldFont* EmbeddedFonts::field_font(uint16_t font_id) const {
    auto const found = m_names.find(font_id);
    return found == m_names.end() ? nullptr : &found->second;
}

} // namespace render
