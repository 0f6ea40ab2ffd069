#pragma once

// The actions that call a clip's method, call a function or make an
// object, their operands taken off the running script's stack. Errors
// carry no offset: the interpreter gives them the failing action's.

#include "base/Result.h"
#include "player/avm/ClipMethod.h"
#include "player/avm/ScriptRun.h"
#include "player/avm/Value.h"
#include "swf/Action.h"

namespace avm {

// The clip method of a timeline action (NextFrame, PreviousFrame, Play,
// Stop), called on the current target.
ClipMethod timeline_method(swf::ActionCode code);

// InitObject: a count, then that many pairs of a value and its name.
base::Result<Value> init_object(ScriptRun& r);
// NewObject: only `new Object()`; its arguments are taken and dropped.
base::Result<Value> new_object(ScriptRun& r);
// CallFunction: the name, then the arguments.
base::Result<Value> call_function(ScriptRun& r);
// CallMethod: the name, the object, then the arguments; an empty name
// (calling the object itself) is not supported.
base::Result<Value> call_method(ScriptRun& r);

} // namespace avm
