#pragma once

// Stand-in for the window class library's binary form stream, the stored
// form of a window description:
//
//   "TPF0"  then one object:
//   object   = class name (short string) object name (short string)
//              properties... 0x00  children (objects)... 0x00
//   property = name (short string) value-type byte, value
//   short string = UI8 length + bytes
//
// Integers are little-endian. Left out: the filer-flag prefix that inherited
// and inline frames put before an object's class name (the descriptions here
// have none), so a class name's length byte is always just its length.

#include "base/Result.h"
#include "platform/vcl/Value.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vcl {

constexpr std::array<uint8_t, 4> kStreamSignature = {'T', 'P', 'F', '0'};

// Objects inside objects and values inside lists and collections count
// together; deeper input is refused rather than followed.
constexpr std::size_t kMaxNesting = 32;

// Fails only for what the stream cannot hold: a name or short string past 255
// bytes, an empty set element, an integer outside its type, a length past 32
// bits, nesting past kMaxNesting. The error offset is where the writing stood.
base::Result<std::vector<uint8_t>> write_component_stream(const Component& root);

// The stream must hold exactly one root object and end with it.
base::Result<Component> read_component_stream(std::span<const uint8_t> bytes);

} // namespace vcl
