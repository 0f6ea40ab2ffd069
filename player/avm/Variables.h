#pragma once

// Variables by name or path, as GetVariable and SetVariable see them, and
// the clip a target value names (a clip reference or a path text).

#include "player/avm/ScriptHost.h"

#include <optional>
#include <string>

namespace avm {

// Where a variable path leads, resolved from `target`: the clip (none when
// the path leads nowhere) and the variable's own name.
struct VariablePlace {
    std::optional<ClipRef> clip;
    std::string name;
};

VariablePlace variable_place(ScriptHost& host, ClipRef target, const std::string& path);

// "_root", "this", "_parent" name clips; other names are members of their
// clip, and a plain name that is none falls back to the global objects
// (Mouse, Math).
Value get_variable(ScriptHost& host, ClipRef target, const std::string& path);

// A clip reference as it is, a text as a target path from `target`.
std::optional<ClipRef> target_of(ScriptHost& host, ClipRef target, const Value& value);

// GetMember / SetMember: members of clips (through the host) and of plain
// objects; a text's "length". Other values have no members.
Value member_of(ScriptHost& host, const Value& object, const std::string& name);
base::Status set_member_of(ScriptHost& host, const Value& object, const std::string& name,
                           const Value& value);

} // namespace avm
