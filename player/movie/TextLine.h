#pragma once

// A static text's line as the format lays it out. Font, height, colour and
// the pen's offsets carry over from record to record until a record
// changes them; each glyph sits at the pen, its outline scaled by
// height / 1024, and the pen then moves right by the glyph's advance.
// Drawing, the reference drawing and hit testing all walk it this way.

#include "swf/Tags.h"
#include "swf/Units.h"

#include <cstdint>

namespace movie {

constexpr double kEmSquare = 1024;

struct PlacedGlyph {
    uint16_t font_id = 0;
    uint32_t index = 0;  // into the font's glyphs
    double scale = 0;    // px per em unit
    double x = 0, y = 0; // the pen, px in the text's own coordinates
    swf::Rgba color{0, 0, 0, 255};
};

// on_glyph(const PlacedGlyph&) for each glyph in order; on_record_end(colour)
// after each record's glyphs (a record's glyphs share one colour).
template <typename OnGlyph, typename OnRecordEnd>
void walk_text_line(const swf::DefineText& text, OnGlyph&& on_glyph, OnRecordEnd&& on_record_end) {
    PlacedGlyph g;
    double height = 0;
    for (const swf::TextRecord& record : text.records) {
        if (record.font_id) {
            g.font_id = *record.font_id;
            height = record.height ? swf::twips_to_px(*record.height) : 0.0;
        }
        if (record.color)
            g.color = *record.color;
        if (record.x_offset)
            g.x = swf::twips_to_px(*record.x_offset);
        if (record.y_offset)
            g.y = swf::twips_to_px(*record.y_offset);
        g.scale = height / kEmSquare;
        for (const swf::GlyphEntry& entry : record.glyphs) {
            g.index = entry.index;
            on_glyph(static_cast<const PlacedGlyph&>(g));
            g.x += swf::twips_to_px(entry.advance);
        }
        on_record_end(g.color);
    }
}

template <typename OnGlyph> void walk_text_line(const swf::DefineText& text, OnGlyph&& on_glyph) {
    walk_text_line(text, on_glyph, [](swf::Rgba) {});
}

} // namespace movie
