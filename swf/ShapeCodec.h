#pragma once

// Shape records and style arrays, shared by DefineShape(2), DefineMorphShape
// and the fonts' glyphs. Used inside the library.

#include "swf/BitReader.h"
#include "swf/BitWriter.h"
#include "swf/Shape.h"
#include "swf/Tags.h"

namespace swf {

// Which record holds the shape; it decides the extended style counts, the
// style records, and whether new style sets may appear inside the path.
enum class ShapeKind : uint8_t { Shape1, Shape2, Glyph, Morph };

struct StyleCounts {
    std::size_t fills = 0;
    std::size_t lines = 0;
};

// Reads records up to and including the end-of-shape record, then aligns.
// `fill_bits` / `line_bits` are the widths read just before the records.
base::Result<std::vector<ShapeRecord>> read_shape_records(BitReader& r, ShapeKind kind,
                                                          unsigned fill_bits, unsigned line_bits,
                                                          StyleCounts counts);
base::Result<Shape> read_shape_with_style(BitReader& r, ShapeKind kind);
// A glyph's SHAPE: NumFillBits, NumLineBits, records (one implied fill, no line).
base::Result<Glyph> read_glyph(BitReader& r);
base::Result<std::vector<MorphFillStyle>> read_morph_fills(BitReader& r);
base::Result<std::vector<MorphLineStyle>> read_morph_lines(BitReader& r);

// Writes NumFillBits, NumLineBits and the records with the end-of-shape
// record, choosing the smallest widths for the style indices.
void write_shape_records(BitWriter& w, ShapeKind kind, const std::vector<ShapeRecord>& records,
                         StyleCounts counts);
void write_shape_with_style(BitWriter& w, ShapeKind kind, const Shape& shape);
void write_glyph(BitWriter& w, const Glyph& glyph);
void write_morph_fills(BitWriter& w, const std::vector<MorphFillStyle>& fills);
void write_morph_lines(BitWriter& w, const std::vector<MorphLineStyle>& lines);

} // namespace swf
