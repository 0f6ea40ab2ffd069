#pragma once

// The morph shapes of the two animated arrows: each holds the arrow at rest
// and stretched, and is drawn at a ratio between them.

#include "swf/Tags.h"

namespace content {

swf::DefineMorphShape orange_stretch(); // 26: rest -> stretched
swf::DefineMorphShape orange_relax();   // 27: stretched -> rest
swf::DefineMorphShape blue_stretch();   // 30
swf::DefineMorphShape blue_relax();     // 31

} // namespace content
