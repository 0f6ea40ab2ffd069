#pragma once

// A TrueType font file read by ourselves, for targets without a font
// library of the system's (the browser): the character map, the horizontal
// metrics and the quadratic outlines of the "glyf" table, simple and
// composite glyphs. Outlines are handed to the shared GlyphOutlineBuilder in
// font units in exactly the order and with exactly the integer midpoints
// FreeType's outline walk gives for an unscaled, unhinted glyph, so text
// fields draw the same pixels from the same file on every target.
//
// Left out: hinting (text fields draw unhinted everywhere), CFF outlines,
// variations, vertical metrics, character maps other than formats 4 and 12.

#include "base/Result.h"
#include "player/fonts/FontOutline.h"

#include <cstdint>
#include <span>
#include <vector>

namespace fonts {

class TrueTypeFont {
  public:
    // Checks the tables every glyph needs; the file's bytes are kept.
    static base::Result<TrueTypeFont> read(std::vector<uint8_t> file);

    int units_per_em() const { return m_units_per_em; }
    // From the baseline up and down, font units (descender negative), as
    // FreeType reports them: the "hhea" values, else those of "OS/2".
    int ascender() const { return m_ascender; }
    int descender() const { return m_descender; }
    int glyph_count() const { return m_glyph_count; }

    // The glyph for a character, 0 (the missing glyph) when it has none.
    uint16_t glyph_index(char32_t code) const;
    // Hands glyph `index`'s contours to `outline` (font units, y up) and
    // returns its advance in font units. An error for a damaged glyph or an
    // index past the font's glyphs; the outline may then be partly built.
    base::Result<int> load_glyph(uint16_t index, GlyphOutlineBuilder& outline) const;

  private:
    struct Point {
        int32_t x = 0;
        int32_t y = 0;
        bool on_curve = false;
    };
    struct Outline {
        std::vector<Point> points;
        std::vector<std::size_t> contour_ends; // index of each contour's last point
        int advance = 0;
        // How far the origin lies left of where the side bearing puts it
        // (zero in a well-made font): the glyph whose metrics count sets it.
        int32_t shift = 0;
    };

    base::Result<std::span<const uint8_t>> glyph_data(uint16_t index) const;
    base::Status append_glyph(uint16_t index, Outline& outline, int depth, bool use_metrics) const;
    base::Status append_simple(std::span<const uint8_t> data, std::size_t base, Outline& outline,
                               int16_t contours) const;
    base::Status append_composite(std::span<const uint8_t> data, std::size_t base, Outline& outline,
                                  int depth) const;
    uint16_t format4_index(char32_t code) const;
    uint16_t format12_index(char32_t code) const;

    std::vector<uint8_t> m_file;
    int m_units_per_em = 0;
    int m_ascender = 0;
    int m_descender = 0;
    int m_glyph_count = 0;
    bool m_long_offsets = false;
    int m_metric_count = 0;
    std::span<const uint8_t> m_loca, m_glyf, m_hmtx;
    std::span<const uint8_t> m_cmap; // the chosen subtable
    int m_cmap_format = 0;
};

} // namespace fonts
