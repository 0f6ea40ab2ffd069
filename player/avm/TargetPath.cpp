/*
 * Follows a target path one segment at a time from a base clip, asking the host for parents and
 * members, and cuts variable paths into target and name. The spelling is chosen once per path: a
 * single '/' anywhere makes '/' the separator, and dots are then ordinary characters of a segment.
 */
#include "player/avm/TargetPath.h"

namespace avm {

namespace {

// `base` stays the clip the path started from while `current` moves, so "this" jumps back to the
// start even in mid-path. A member that is not a clip ends the walk with nothing.
std::optional<ClipRef> step(ScriptHost& host, ClipRef current, ClipRef base,
                            std::string_view segment) {
    if (segment.empty() || segment == "." || segment == "this")
        return segment == "this" ? base : current;
    if (segment == "_root" || segment == "_level0")
        return host.root();
    if (segment == "_parent" || segment == "..")
        return host.parent(current);
    Value member = host.get_member(current, segment);
    if (member.is_clip())
        return member.as_clip();
    return std::nullopt;
}

} // namespace

std::optional<ClipRef> resolve_target(ScriptHost& host, ClipRef base, std::string_view path) {
    if (path.empty())
        return base;
    const bool slash = path.find('/') != std::string_view::npos;
    const char separator = slash ? '/' : '.';
    ClipRef current = base;
    std::size_t pos = 0;
    if (slash && path.front() == '/') {
        current = host.root();
        pos = 1;
    }
    while (pos <= path.size()) {
        std::size_t next = path.find(separator, pos);
        if (next == std::string_view::npos)
            next = path.size();
        std::string_view segment = path.substr(pos, next - pos);
        // Only the empty segment after a final separator is skipped. For "/", current is already
        // the root and pos is 1, so the walk ends there.
        if (!segment.empty() || next != path.size() || pos == 0) {
            auto found = step(host, current, base, segment);
            if (!found)
                return std::nullopt;
            current = *found;
        }
        pos = next + 1;
    }
    // The empty path returned `base` above without this check.
    if (!host.exists(current))
        return std::nullopt;
    return current;
}

std::size_t path_steps(std::string_view path) {
    std::size_t steps = 0;
    for (char c : path)
        steps += c == '.' || c == '/' || c == ':';
    return steps;
}

// The views point into `path` and must not outlive it. "/cell2:_x" gives "/cell2" and "_x".
VariablePath split_variable_path(std::string_view path) {
    if (auto colon = path.rfind(':'); colon != std::string_view::npos)
        return {path.substr(0, colon), path.substr(colon + 1), true};
    // A dot at either end does not split, so ".x" and "x." stay plain names.
    if (auto dot = path.rfind('.');
        dot != std::string_view::npos && dot > 0 && dot + 1 < path.size())
        return {path.substr(0, dot), path.substr(dot + 1), true};
    return {{}, path, false};
}

} // namespace avm
