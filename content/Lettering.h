#pragma once

// The fonts and static texts. Glyph outlines are not embedded yet: each
// font carries its name and flags, each text its box, so the screens hold
// every character in its place.

#include "swf/Tags.h"

#include <vector>

namespace content {

// In definition order: a DefineFont followed by its DefineFontInfo2, or a
// DefineFont2; then the static texts. Sorted by character id.
std::vector<swf::Tag> fonts();
std::vector<swf::DefineText> static_texts();

} // namespace content
