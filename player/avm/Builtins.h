#pragma once

// Functions and methods the scripts call by name: global functions
// (CallFunction), methods of the global objects Mouse and Math, and the
// movie clip methods, which go to the host.

#include "base/Result.h"
#include "player/avm/ScriptHost.h"

#include <span>
#include <string_view>

namespace avm {

// `target` is the clip the script acts on; clip functions called without
// an object ("gotoAndPlay(4)", "stop()") act on it.
base::Result<Value> call_global_function(ScriptHost& host, ClipRef target, std::string_view name,
                                         std::span<const Value> args);
base::Result<Value> call_object_method(ScriptHost& host, const Value& object, std::string_view name,
                                       std::span<const Value> args);
// "Mouse" and "Math"; undefined for any other name.
Value global_object(std::string_view name);

} // namespace avm
