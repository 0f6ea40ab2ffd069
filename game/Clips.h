#pragma once

// The game's own clips: the plate button, the plate clip with its shatter,
// the plate flight clip with its course, and the crosshair clip; and the
// export names by which the play screen attaches them.

#include "base/Result.h"
#include "swf/Tags.h"

namespace game {

base::Result<swf::DefineButton2> plate_button(); // character 2
base::Result<swf::DefineSprite> plate_clip();    // character 8
base::Result<swf::DefineSprite> flight_clip();   // character 9
swf::DefineSprite crosshair_clip();              // character 17
swf::ExportAssets exports();                     // "cell1", "cursor1"

} // namespace game
