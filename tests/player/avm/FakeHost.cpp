/*
 * Implements the host side of the interpreter over a plain map of clips. Reads and writes look the
 * clip up by id and quietly do nothing when it is missing, while method calls become lines of text
 * that tests compare. The child, variable and path lookups rest on the parent ids stored in that
 * map.
 */
#include "FakeHost.h"

#include "player/avm/Convert.h"

namespace avm_test {

FakeHost::FakeHost() {
    clips[1] = FakeClip{};
}

uint32_t FakeHost::add_clip(uint32_t parent, std::string name) {
    // The root takes id 1, so the first added clip gets 2. Counting gives unique ids as long as no
    // entry is erased from the map and none is inserted under a higher id by hand.
    uint32_t id = static_cast<uint32_t>(clips.size()) + 1;
    clips[id] = FakeClip{parent, std::move(name), {}, 0, 100};
    return id;
}

std::optional<avm::ClipRef> FakeHost::parent(avm::ClipRef clip) {
    auto it = clips.find(clip.id);
    if (it == clips.end() || it->second.parent == 0)
        return std::nullopt;
    return avm::ClipRef{it->second.parent};
}

avm::Value FakeHost::get_member(avm::ClipRef clip, std::string_view name) {
    auto it = clips.find(clip.id);
    if (it == clips.end())
        return {};
    // The order sets the priority: the two properties, then child clips, then variables. A
    // variable that shares its name with a child clip is hidden by the child.
    if (name == "_x")
        return get_property(clip, 0);
    if (name == "_xscale")
        return get_property(clip, 2);
    for (const auto& [id, c] : clips)
        if (c.parent == clip.id && c.name == name)
            return avm::Value(avm::ClipRef{id});
    auto v = it->second.variables.find(std::string(name));
    return v == it->second.variables.end() ? avm::Value() : v->second;
}

base::Status FakeHost::set_member(avm::ClipRef clip, std::string_view name,
                                  const avm::Value& value) {
    if (name == "_x")
        return set_property(clip, 0, value);
    if (name == "_xscale")
        return set_property(clip, 2, value);
    if (auto it = clips.find(clip.id); it != clips.end())
        it->second.variables[std::string(name)] = value;
    // Success is returned even when the clip is missing and nothing was stored, so a test has to
    // look at the map to see whether a write landed.
    return {};
}

avm::Value FakeHost::get_property(avm::ClipRef clip, int index) {
    auto it = clips.find(clip.id);
    if (it == clips.end())
        return {};
    if (index == 0)
        return avm::Value(it->second.x);
    if (index == 2)
        return avm::Value(it->second.xscale);
    return {};
}

base::Status FakeHost::set_property(avm::ClipRef clip, int index, const avm::Value& value) {
    auto it = clips.find(clip.id);
    if (it == clips.end())
        return {};
    if (index == 0)
        it->second.x = avm::to_number(value);
    else if (index == 2)
        it->second.xscale = avm::to_number(value);
    return {};
}

base::Result<avm::Value> FakeHost::call_clip_method(avm::ClipRef clip, avm::ClipMethod method,
                                                    std::span<const avm::Value> args) {
    if (!exists(clip))
        return avm::Value(); // as the stage does: a clip that is not there does nothing
    // Builds a line such as "/cell2 gotoAndPlay(3)": path, space, method name, then the arguments
    // as text with commas and no spaces.
    std::string call = target_path(clip) + " " + std::string(avm::clip_method_name(method)) + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            call += ",";
        call += avm::to_string(args[i]);
    }
    calls.push_back(call + ")");
    return avm::Value();
}

std::string FakeHost::target_path(avm::ClipRef clip) {
    if (clip.id == 1)
        return "/";
    std::string path;
    // Climbs from the clip to the root, putting each name in front: for cell inside cell2, "/cell"
    // and then "/cell2/cell". The contains test comes before the indexing, which would otherwise
    // insert an empty clip; an unknown id ends as an empty path.
    for (uint32_t id = clip.id; id != 1 && clips.contains(id); id = clips[id].parent)
        path = "/" + clips[id].name + path;
    return path;
}

} // namespace avm_test
