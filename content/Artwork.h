#pragma once

// The movie's static shapes, each built from its outline in pixels.

#include "swf/Tags.h"

#include <vector>

namespace content {

swf::DefineShape plate_shape();          // 1
std::vector<swf::DefineShape> shards();  // 3 to 7
swf::DefineShape crosshair_ring();       // 16
swf::DefineShape title_lettering();      // 22
swf::DefineShape orange_arrow();         // 23
swf::DefineShape blue_arrow();           // 32
swf::DefineShape gadget();               // 37
swf::DefineShape banner();               // 43
swf::DefineShape marker_dot();           // 44
swf::DefineShape play_again_hit_box();   // 52

} // namespace content
