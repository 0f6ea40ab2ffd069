#pragma once

// The screens the benchmarks draw, taken from the embedded movie played
// through the stage as davizo-headless plays it.

#include "player/movie/LoadedMovie.h"
#include "player/stage/DisplayWalk.h"

#include <memory>
#include <string>
#include <vector>

namespace bench {

struct Scene {
    std::string name;
    std::vector<stage::DrawItem> items; // bottom first
};

// The embedded movie, or nullptr (with the reason on stderr) when this
// build has none.
std::shared_ptr<const movie::Movie> embedded_movie();

// Title frames 1, 23, 50 and 76, then the prompt, a moment of play and the
// results. Empty when the movie does not reach one of them.
std::vector<Scene> game_scenes(std::shared_ptr<const movie::Movie> movie);

// The input that starts a game of 100 plates from the first frame.
extern const char* const kStartGame;

} // namespace bench
