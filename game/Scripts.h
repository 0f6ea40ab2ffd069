#pragma once

// The game's scripts: compiled from the embedded .as sources in game/scripts.

#include "base/Result.h"
#include "swf/Action.h"
#include "swf/Tags.h"

#include <string_view>
#include <vector>

namespace game {

// Compiles the script whose file stem is `name` ("frame79", "flight_step").
base::Result<swf::ActionList> compile_script(std::string_view name);

// The main timeline's frame scripts, in the order they stand in the frame
// (frame 78 has two: the crosshair, then the plate). Empty for frames
// without a script.
base::Result<std::vector<swf::ActionList>> frame_scripts(int frame);

// A button's handler: one condition action on release.
base::Result<swf::ButtonCondAction> release_handler(std::string_view script_name);

// Every script name the game has, for tests and tools.
std::vector<std::string_view> script_names();

} // namespace game
