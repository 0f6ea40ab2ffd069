#pragma once

// Target paths, in both of the format's spellings:
//   dotted: "_root.cell2", "cell2.cell", "_parent._parent", "this"
//   slash:  "/", "/cell2", "../cell", "cell2/cell"
// and variable paths that put a target before the name:
//   "_root.p", "cell2._x", "/:p", "/cell2:_x", "../:p"

#include "player/avm/ScriptHost.h"

#include <optional>
#include <string_view>

namespace avm {

// The clip `path` names, relative to `base`; "" is `base` itself.
std::optional<ClipRef> resolve_target(ScriptHost& host, ClipRef base, std::string_view path);

// How many steps following `path` may take: one per separator, the cost a
// script pays for a path of megabytes.
std::size_t path_steps(std::string_view path);

struct VariablePath {
    std::string_view target; // "" for a plain name
    std::string_view name;
    bool has_target = false;
};

// Splits at the last ':' (slash form) or, failing that, at the last '.'.
VariablePath split_variable_path(std::string_view path);

} // namespace avm
