#pragma once

// Text fields measured with the faces they are drawn with, for the stage
// (a click's caret, the scroll that keeps the caret in sight): the line as
// render::layout_text_field lays it out, before any scrolling; a long one
// only around the part its box shows.

#include "player/fonts/FontLibrary.h"
#include "player/movie/LoadedMovie.h"
#include "player/render/TextField.h"
#include "player/stage/TextMeasure.h"

namespace picture {

// The name and weight of the font a field's definition names, into `view`.
void describe_font(const movie::Movie& movie, const swf::DefineEditText& field,
                   render::TextFieldView& view);

class FieldMeasure final : public stage::TextMeasure {
  public:
    // `movie` must outlive the measure.
    explicit FieldMeasure(const movie::Movie& movie) : m_movie(movie) {}

    stage::LineLayout measure(const stage::Instance& field, std::string_view text) override;
    stage::LineLayout measure_around(const stage::Instance& field, std::string_view text,
                                     const stage::LineView& view, double reach) override;

    // Characters laid out so far, for what an edit costs.
    std::size_t characters_measured() const { return m_characters; }

  private:
    const movie::Movie& m_movie;
    fonts::FontLibrary m_fonts;
    std::size_t m_characters = 0;
};

} // namespace picture
