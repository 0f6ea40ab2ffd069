#pragma once

// The fonts and static texts. Glyph outlines and advances are read at build
// time from the system's font packages (see GlyphSource.h): the faces the
// movie names are Windows faces, so each is stood in for by a free face
// (Lettering.cpp says which), fitted where its widths differ.

#include "base/Result.h"
#include "swf/Tags.h"

#include <vector>

namespace content {

struct Lettering {
    // In definition order: a DefineFont followed by its DefineFontInfo2, or
    // a DefineFont2; sorted by character id.
    std::vector<swf::Tag> fonts;
    // Sorted by character id.
    std::vector<swf::DefineText> texts;
};

// Fails with a clear reason when a face's package is not installed.
base::Result<Lettering> build_lettering();

} // namespace content
