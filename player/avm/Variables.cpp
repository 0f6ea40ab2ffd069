/*
 * Reads and writes variables and members by name. A path is split, its target part resolved to a
 * clip, and the remaining name looked up on that clip through the host; values that are already
 * clips or objects are accessed directly. Failed reads give undefined rather than an error.
 */
#include "player/avm/Variables.h"

#include "player/avm/Builtins.h"
#include "player/avm/Convert.h"
#include "player/avm/TargetPath.h"
#include "player/avm/TextOps.h"

namespace avm {

// A plain name keeps `target` as its clip without asking the host whether it exists; only a path
// with a target part can come back without a clip.
VariablePlace variable_place(ScriptHost& host, ClipRef target, const std::string& path) {
    VariablePath vp = split_variable_path(path);
    if (!vp.has_target)
        return {target, path};
    return {resolve_target(host, target, vp.target), std::string(vp.name)};
}

Value get_variable(ScriptHost& host, ClipRef target, const std::string& path) {
    if (path == "_root" || path == "_level0")
        return Value(host.root());
    if (path == "this")
        return Value(target);
    if (path == "_parent") {
        auto p = host.parent(target);
        return p ? Value(*p) : Value();
    }
    VariablePlace place = variable_place(host, target, path);
    if (!place.clip)
        return Value();
    Value v = host.get_member(*place.clip, place.name);
    // The name equals the whole path only when no target was split off. "Mouse" may thus reach the
    // global objects, but "cell2.Mouse" may not, and a clip's own defined variable of that name
    // wins.
    if (v.is_undefined() && place.name == path)
        return global_object(path);
    return v;
}

std::optional<ClipRef> target_of(ScriptHost& host, ClipRef target, const Value& value) {
    if (value.is_clip())
        return value.as_clip();
    return resolve_target(host, target, to_string(value));
}

Value member_of(ScriptHost& host, const Value& object, const std::string& name) {
    if (object.is_clip())
        return host.get_member(object.as_clip(), name);
    if (object.type() == ValueType::Object) {
        const auto& members = object.as_object()->members;
        auto it = members.find(name);
        return it == members.end() ? Value() : it->second;
    }
    // Counted in code points, so a two-byte "é" has length 1.
    if (object.is_string() && name == "length")
        return Value(static_cast<double>(code_points(object.as_string())));
    return Value();
}

base::Status set_member_of(ScriptHost& host, const Value& object, const std::string& name,
                           const Value& value) {
    if (object.is_clip())
        return host.set_member(object.as_clip(), name, value);
    if (object.type() == ValueType::Object)
        return object.as_object()->set_member(name, value);
    // Writing a member of any other value succeeds and changes nothing.
    return {};
}

} // namespace avm
