#pragma once

// Reading a movie from bytes. Every length is checked against the bytes it
// claims; truncated or inconsistent input is an Error with the byte offset of
// the fault, never a read past the input.

#include "base/Result.h"
#include "swf/Action.h"
#include "swf/Movie.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace swf {

base::Result<Movie> read_movie(std::span<const uint8_t> bytes);

// An action list ending in ActionEndFlag, as found in DoAction and in button
// condition actions. `base_offset` is where `bytes` starts in the file, for
// error offsets. The list must end exactly at the end of `bytes`.
base::Result<ActionList> read_actions(std::span<const uint8_t> bytes, std::size_t base_offset = 0);

} // namespace swf
