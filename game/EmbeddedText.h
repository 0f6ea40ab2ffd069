#pragma once

// The game's script sources, embedded by the build so the movie builder
// needs no files at run time.

#include <span>
#include <string_view>

namespace game {

struct EmbeddedText {
    std::string_view name; // the file's stem: "frame79", "flight_step", ...
    std::string_view text;
};

std::span<const EmbeddedText> embedded_texts();

} // namespace game
