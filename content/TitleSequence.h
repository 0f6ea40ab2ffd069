#pragma once

// Frames 1 to 76 of the main timeline: the title sequence's baked tweens and
// the start screen's changes.

#include "base/Result.h"
#include "game/Placement.h"
#include "swf/Tags.h"

#include <vector>

namespace content {

// The full matrix of an animated title depth (27, 26, 25, 2 or 1) at a
// frame from 1 to 76, before rounding to the format's precision.
game::Affine title_matrix(int depth, int frame);

// Tags of frames 1 to 76, each frame ending with ShowFrame. Frame 1's
// placements come first; definitions are not included.
base::Result<std::vector<swf::Tag>> title_frames();

} // namespace content
