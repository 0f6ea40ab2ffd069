#pragma once

// Frames 77 to 80 of the main timeline: the prompt, play, tally and results
// screens, each frame's removals, scripts and placements in that order.

#include "base/Result.h"
#include "swf/Tags.h"

#include <vector>

namespace content {

base::Result<std::vector<swf::Tag>> screen_frames();

} // namespace content
