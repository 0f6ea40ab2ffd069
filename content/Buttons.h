#pragma once

// The three buttons the user clicks: start (29), confirm (34), play again (54).

#include "base/Result.h"
#include "swf/Tags.h"

namespace content {

base::Result<swf::DefineButton2> start_button();
base::Result<swf::DefineButton2> confirm_button();
base::Result<swf::DefineButton2> play_again_button();

} // namespace content
