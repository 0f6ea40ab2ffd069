#pragma once

// What a picture is made of: the kinds of character drawn as items of their
// own. Clips and buttons are not among them (their children are), nor are
// fonts (the texts that use them are). The stage's display walk and the
// renderer's draw list name their items by it.

#include <cstdint>

namespace movie {

enum class DrawKind : uint8_t { Shape, MorphShape, StaticText, EditText };

} // namespace movie
