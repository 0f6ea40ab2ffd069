#pragma once

// The compiler for the ActionScript subset the game's scripts are written
// in: frame scripts and button handler bodies become action records.

#include "base/Result.h"
#include "swf/Action.h"

#include <string_view>

namespace script {

// Compiles one script (a frame script or a button handler body) to actions.
// Errors: base::Error whose reason reads "FILE:LINE:COL: message" and whose
// offset is the byte offset in source.
base::Result<swf::ActionList> compile(std::string_view source, std::string_view file_name);

} // namespace script
