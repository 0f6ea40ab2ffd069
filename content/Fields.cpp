/*
 * Turns a constant table, one row per text field, into the movie's edit-text definitions.
 * text_fields() holds the table and passes each row through make(), which converts the box from
 * pixels to twips and picks the flags. No state is kept between calls, so each call builds a fresh
 * list.
 */
#include "content/Fields.h"

#include "content/ShapeBuilder.h"
#include "game/Characters.h"
#include "swf/Units.h"

namespace content {

namespace id = game::id;

namespace {

// The values are cast unchanged into the field's layout, so they must stay the alignment codes of
// the SWF format.
enum class Align : uint8_t { Left = 0, Right = 1, Centre = 2 };
// Chooses between two flags: ReadOnly sets kReadOnly and no border, Input sets kBorder and leaves
// the field editable.
enum class Editing { ReadOnly, Input };

// What tells one text field of the movie from another.
struct FieldParameters {
    uint16_t character;
    const char* variable;
    // These are edges, not sizes: xmax 102 ends the box at 2040 twips and makes it 104 px wide.
    double xmax, ymax; // box from (-2, -2) px
    uint16_t font;
    // Already in twips, unlike the box: 320 is 16 px.
    uint16_t height_twips;
    uint32_t color;
    Align align;
    Editing editing;
    const char* initial_text; // nullptr for none
};

// Flags are or-ed in, so whatever a new DefineEditText starts with is kept.
swf::DefineEditText make(const FieldParameters& f) {
    swf::DefineEditText field;
    field.id = f.character;
    field.bounds = swf::Rect{swf::px_to_twips(-2), swf::px_to_twips(f.xmax), swf::px_to_twips(-2),
                             swf::px_to_twips(f.ymax)};
    // One line, selectable, drawn with the system font the font names.
    if (f.editing == Editing::ReadOnly)
        field.flags |= swf::DefineEditText::kReadOnly;
    else
        field.flags |= swf::DefineEditText::kBorder;
    field.font_id = f.font;
    field.font_height = f.height_twips;
    field.color = rgb(f.color);
    field.layout = swf::DefineEditText::Layout{static_cast<uint8_t>(f.align), 0, 0, 0, 40};
    field.variable = f.variable;
    // A null pointer leaves the definition's own default text in place.
    if (f.initial_text)
        field.initial_text = f.initial_text;
    return field;
}

} // namespace

std::vector<swf::DefineEditText> text_fields() {
    // Variable names may repeat, character ids may not: "k", "num", "p" and "p1" each serve two
    // fields.
    const FieldParameters parameters[] = {
        {id::kTitleThirdField, "k", 102, 19.9, id::kArialFont, 320, 0x000000, Align::Left,
         Editing::ReadOnly, nullptr},
        {id::kPromptField, "col", 138.95, 24.15, id::kTimesFont, 400, 0x6633FF, Align::Left,
         Editing::Input, nullptr},
        {id::kPlayDoneField, "num", 102, 24.15, id::kTimesFont, 400, 0x000000, Align::Left,
         Editing::ReadOnly, nullptr},
        {id::kPlayMissField, "p1", 102, 19.9, id::kArialFont, 320, 0xFF0000, Align::Right,
         Editing::ReadOnly, nullptr},
        {id::kPlayHitField, "p", 102, 19.9, id::kArialFont, 320, 0x000000, Align::Left,
         Editing::ReadOnly, nullptr},
        {id::kTallyDoneField, "num", 102, 24.15, id::kTimesFont, 400, 0x000000, Align::Left,
         Editing::ReadOnly, nullptr},
        {id::kResultThirdField, "k", 102, 19.9, id::kArialFont, 320, 0x000000, Align::Left,
         Editing::ReadOnly, nullptr},
        {id::kRatingField, "result", 394.95, 49.6, id::kTimesCyrFont, 820, 0x000000, Align::Centre,
         Editing::ReadOnly, nullptr},
        {id::kMissLabelField, "", 37.25, 20.3, id::kImpactBoldFont, 300, 0x000000, Align::Left,
         Editing::ReadOnly, "miss"},
        {id::kResultMissField, "p1", 102, 19.9, id::kArialFont, 320, 0x000000, Align::Right,
         Editing::ReadOnly, nullptr},
        {id::kResultHitField, "p", 102, 19.9, id::kArialFont, 320, 0x000000, Align::Left,
         Editing::ReadOnly, nullptr},
    };
    std::vector<swf::DefineEditText> fields;
    // The result keeps the table's order.
    for (const FieldParameters& p : parameters)
        fields.push_back(make(p));
    return fields;
}

} // namespace content
