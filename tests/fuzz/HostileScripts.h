#pragma once

// Action lists that build large data in a few hundred bytes, for fuzz_play's
// seed corpus: each loops until the action budget stops it, making texts of
// megabytes, chains of objects, clips at new depths, long paths, or traces.
// From these the fuzzer starts next to the player's limits instead of far
// below them. The worst-case benchmark (bench/hostile) times them too.

#include "swf/Action.h"

#include <string>
#include <utility>
#include <vector>

namespace fuzzing {

// `last_frame`: the main timeline's last frame, where the jumps go; the
// attached clips are of the export "cell1".
std::vector<std::pair<std::string, swf::ActionList>> hostile_scripts(int last_frame = 80);

} // namespace fuzzing
