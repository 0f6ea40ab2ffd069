#pragma once

// How the runner prints what it reads: values for `get`, the JSON object
// of `state`.

#include "player/avm/Value.h"
#include "player/stage/Stage.h"

#include <string>

namespace headless {

// "undefined", "null", "boolean true", "number 3", "string \"a\\\"b\"",
// "movieclip _root.cell2".
std::string describe_value(stage::Stage& stage, const avm::Value& value);

// Text in double quotes with \" and \\ escaped (and control characters as
// \n, \t or \u00XX, so that one value stays on one line).
std::string quoted(std::string_view text);

// The `state` line: frame, playing, p, p1, col, num, k, result (each of
// the six variables missing while unset), pointerHidden, cursor, plate.
std::string state_json(stage::Stage& stage);

} // namespace headless
