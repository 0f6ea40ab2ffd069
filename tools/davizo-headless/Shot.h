#pragma once

// The `shot` command's drawing: the player's picture (the "ShowAll" view
// of the stage, as the window shows it) into a PNG.

#include "tools/davizo-headless/Runner.h"

namespace headless {

RenderHook png_renderer();

} // namespace headless
