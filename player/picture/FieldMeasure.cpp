/*
 * Builds the renderer's view of a stage field and takes the line's character positions from
 * render::layout_text_field. measure is measure_around with a default view and no reach;
 * describe_font supplies the face for either. Long lines are laid out scrolled and their positions
 * shifted back, so callers get unscrolled ones both ways.
 */
#include "player/picture/FieldMeasure.h"

namespace picture {

void describe_font(const movie::Movie& movie, const swf::DefineEditText& field,
                   render::TextFieldView& view) {
    if (!field.font_id)
        return;
    const movie::Character* font = movie.find(*field.font_id);
    if (font == nullptr)
        return;
    // A font2 record wins over font_info; with neither, or with a flag unset, the view keeps the
    // name, weight or slant it came with.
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
    return measure_around(field, text, {}, 0);
}

stage::LineLayout FieldMeasure::measure_around(const stage::Instance& field, std::string_view text,
                                               const stage::LineView& where, double reach) {
    stage::LineLayout line;
    const swf::DefineEditText* definition = field.edit_text();
    // A field without an edit text definition gets a default, empty layout, and the character
    // count stays as it was.
    if (definition == nullptr)
        return line;
    render::TextFieldView view;
    view.definition = definition;
    describe_font(m_movie, *definition, view);
    view.text = text;
    // A short line is measured whole from its natural place, whatever the
    // view, so its positions are those it is drawn at when not scrolled.
    bool const whole = text.size() <= render::kWholeLineBytes;
    if (!whole) {
        view.scroll = where.scroll;
        view.scroll_anchor = where.anchor;
    }
    render::FieldLayout layout = render::layout_text_field(view, m_fonts, reach);
    // `at` holds boundaries, one more than the characters between them: 11 boundaries add 10. The
    // count runs on over all calls.
    m_characters += layout.at.empty() ? 0 : layout.at.size() - 1;
    // Undoes the scroll given to the layout above: with a scroll of 300, a boundary laid out at 12
    // is reported at 312.
    if (!whole) {
        for (double& x : layout.x)
            x += where.scroll;
    }
    line.x = std::move(layout.x);
    line.at = std::move(layout.at);
    line.whole = layout.whole;
    line.has_start = layout.has_start;
    line.has_end = layout.has_end;
    line.left = layout.left;
    line.right = layout.right;
    return line;
}

} // namespace picture
