#include "player/picture/FieldMeasure.h"

namespace picture {

void describe_font(const movie::Movie& movie, const swf::DefineEditText& field,
                   render::TextFieldView& view) {
    if (!field.font_id)
        return;
    const movie::Character* font = movie.find(*field.font_id);
    if (font == nullptr)
        return;
    if (font->font2 != nullptr) {
        view.font_name = font->font2->name;
        if (font->font2->flags & swf::DefineFont2::kBold)
            view.weight = fonts::FontWeight::Bold;
        if (font->font2->flags & swf::DefineFont2::kItalic)
            view.slant = fonts::FontSlant::Italic;
    } else if (font->font_info != nullptr) {
        view.font_name = font->font_info->name;
        if (font->font_info->flags & swf::DefineFontInfo2::kBold)
            view.weight = fonts::FontWeight::Bold;
        if (font->font_info->flags & swf::DefineFontInfo2::kItalic)
            view.slant = fonts::FontSlant::Italic;
    }
}

stage::LineLayout FieldMeasure::measure(const stage::Instance& field, std::string_view text) {
    stage::LineLayout line;
    const swf::DefineEditText* definition = field.edit_text();
    if (definition == nullptr)
        return line;
    render::TextFieldView view;
    view.definition = definition;
    describe_font(m_movie, *definition, view);
    view.text = std::string(text);
    render::FieldLayout layout = render::layout_text_field(view, m_fonts);
    line.x = std::move(layout.x);
    line.left = layout.left;
    line.right = layout.right;
    return line;
}

} // namespace picture
