#pragma once

// The program's embedded resources, made at build time:
//   "TFORM1"   the stored window description (component stream)
//   "MOVIE"    the movie itself, as written into the stored player state
// (The window icon "MAINICON" is drawn by platform/ui at run time.)
// The movie is also inside TFORM1's player state; "MOVIE" lets tools play it
// without going through the window description.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace host {

std::optional<std::span<const uint8_t>> find_resource(std::string_view name);

} // namespace host
