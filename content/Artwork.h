#pragma once

// The movie's static shapes, each built from its outline in pixels.

#include "base/Result.h"
#include "swf/Tags.h"

#include <vector>

namespace content {

swf::DefineShape plate_shape();         // 1
std::vector<swf::DefineShape> shards(); // 3 to 7 (Shards.cpp)
swf::DefineShape crosshair_ring();      // 16
swf::DefineShape orange_arrow();        // 23
swf::DefineShape blue_arrow();          // 32
swf::DefineShape gadget();              // 37 (Gadget.cpp)
swf::DefineShape banner();              // 43
swf::DefineShape marker_dot();          // 44
swf::DefineShape play_again_hit_box();  // 52

// Shape 22, the title lettering (TitleLettering.cpp): an error when its face
// is not installed.
base::Result<swf::DefineShape> build_title_lettering();

} // namespace content
