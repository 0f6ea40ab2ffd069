#pragma once

// The presentation's clips: the title arrow (24), the two arrow animations
// (28, 33), the centre marker (45) and the score title (60).

#include "swf/Tags.h"

#include <array>

namespace content {

swf::DefineSprite title_arrow_clip();  // 24
swf::DefineSprite orange_arrow_clip(); // 28
swf::DefineSprite blue_arrow_clip();   // 33
swf::DefineSprite marker_clip();       // 45
swf::DefineSprite score_title_clip();  // 60

// The score title's colour in frame `frame` (1..100), as R, G, B.
std::array<uint8_t, 3> score_title_color(int frame);

} // namespace content
