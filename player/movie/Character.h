#pragma once

// One entry of a movie's dictionary. The definitions stay in the movie's
// own tag list; a character points at them, so it is cheap to copy and the
// drawing side reads the very records that were loaded.

#include "player/movie/ShapeGeometry.h"
#include "swf/Tags.h"

#include <cstdint>
#include <optional>

namespace movie {

enum class CharacterKind : uint8_t {
    Shape,
    MorphShape,
    Font,
    StaticText,
    EditText,
    Button,
    Sprite
};

const char* character_kind_name(CharacterKind kind);

struct Character {
    CharacterKind kind = CharacterKind::Shape;
    uint16_t id = 0;
    const swf::DefineShape* shape = nullptr;
    const swf::DefineMorphShape* morph = nullptr;
    const swf::DefineText* text = nullptr;
    const swf::DefineEditText* edit_text = nullptr;
    const swf::DefineButton2* button = nullptr;
    const swf::DefineSprite* sprite = nullptr;
    // Fonts: outlines from DefineFont (names in DefineFontInfo2) or DefineFont2.
    const swf::DefineFont* font = nullptr;
    const swf::DefineFontInfo2* font_info = nullptr;
    const swf::DefineFont2* font2 = nullptr;
    // Decoded once at load, for hit testing and drawing: shapes as they
    // are, morph shapes at rest (ratio 0, the outline of their hit areas).
    std::optional<ShapeGeometry> geometry;
    Bounds outline; // outline_bounds(*geometry), for the hit tests of every tick
    // Sprites only: index into Movie::timelines.
    int timeline = -1;
};

} // namespace movie
