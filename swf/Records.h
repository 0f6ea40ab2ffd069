#pragma once

// The basic records shared by many tags (RECT, MATRIX, CXFORMWITHALPHA, RGB,
// RGBA), read and written with minimal bit widths. Used inside the library.

#include "swf/BitReader.h"
#include "swf/BitWriter.h"
#include "swf/Geometry.h"

namespace swf {

base::Result<Rect> read_rect(BitReader& r);
base::Result<Matrix> read_matrix(BitReader& r);
base::Result<ColorTransform> read_cxform_alpha(BitReader& r);
base::Result<Rgba> read_rgb(BitReader& r);
base::Result<Rgba> read_rgba(BitReader& r);

void write_rect(BitWriter& w, const Rect& rect);
void write_matrix(BitWriter& w, const Matrix& m);
void write_cxform_alpha(BitWriter& w, const ColorTransform& cx);
void write_rgb(BitWriter& w, const Rgba& c);
void write_rgba(BitWriter& w, const Rgba& c);

} // namespace swf
