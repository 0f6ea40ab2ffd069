#pragma once

// Tag bodies, read from and written to the bytes after the tag header. Used
// inside the library; the movie and sprite readers frame the tags.

#include "swf/BitReader.h"
#include "swf/BitWriter.h"
#include "swf/Tags.h"

#include <vector>

namespace swf {

// Where a tag list sits: a movie's top level, or a sprite's timeline, which
// holds control tags only (so sprites cannot nest).
enum class TagScope : uint8_t { Movie, Sprite };

// Reads tags up to and including End. The End tag must be the last thing in
// `r` for a sprite; for the movie, bytes after it are refused by the caller.
base::Result<std::vector<Tag>> read_tag_list(BitReader& r, TagScope scope);
void write_tag_list(BitWriter& w, const std::vector<Tag>& tags);

// Definition tags (ReadDefinitions.cpp / WriteDefinitions.cpp).
base::Result<DefineShape> read_define_shape(BitReader& r, uint8_t version);
base::Result<DefineMorphShape> read_define_morph_shape(BitReader& r);
base::Result<DefineFont> read_define_font(BitReader& r);
base::Result<DefineFontInfo2> read_define_font_info2(BitReader& r);
base::Result<DefineFont2> read_define_font2(BitReader& r);
base::Result<DefineText> read_define_text(BitReader& r);
base::Result<DefineEditText> read_define_edit_text(BitReader& r);

void write_body(BitWriter& w, const DefineShape& t);
void write_body(BitWriter& w, const DefineMorphShape& t);
void write_body(BitWriter& w, const DefineFont& t);
void write_body(BitWriter& w, const DefineFontInfo2& t);
void write_body(BitWriter& w, const DefineFont2& t);
void write_body(BitWriter& w, const DefineText& t);
void write_body(BitWriter& w, const DefineEditText& t);

// Control and other tags (ReadControl.cpp / WriteControl.cpp).
base::Result<DefineButton2> read_define_button2(BitReader& r);
base::Result<DefineSprite> read_define_sprite(BitReader& r);
base::Result<PlaceObject2> read_place_object2(BitReader& r);

void write_body(BitWriter& w, const DefineButton2& t);
void write_body(BitWriter& w, const DefineSprite& t);
void write_body(BitWriter& w, const PlaceObject2& t);

// The tag code a body is written with.
uint16_t tag_code(const Tag& tag);

} // namespace swf
