#pragma once

// Compiled scripts run by the player's own interpreter (player/avm) on a
// root clip whose variables are numbers: what the code generator's branches
// and operators do is then what the game will see. Booleans read back as 0
// and 1. A script the interpreter stops on fails the test.

#include "swf/Action.h"

#include <map>
#include <string>

namespace script_test {

using Variables = std::map<std::string, double>;

// Runs `actions` on `variables` and returns them as the script left them.
Variables run(const swf::ActionList& actions, Variables variables);

} // namespace script_test
