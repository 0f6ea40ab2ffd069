/*
 * Declares an in-memory ScriptHost whose state is public, so that a test can set up clips, run a
 * script and then inspect the results directly. Random numbers and time are fixed, which makes
 * each run repeatable.
 */
#pragma once

// A small world for the interpreter: clips with variables, children by
// name and properties _x (0) and _xscale (2); every clip method call and
// pointer change is written into `calls`.

#include "player/avm/ScriptHost.h"

#include <map>
#include <string>
#include <vector>

namespace avm_test {

struct FakeClip {
    // A parent of 0 means none; ids start at 1, so it cannot name a real clip.
    uint32_t parent = 0;
    std::string name;
    std::map<std::string, avm::Value> variables;
    double x = 0, xscale = 100;
};

class FakeHost : public avm::ScriptHost {
  public:
    FakeHost();
    uint32_t add_clip(uint32_t parent, std::string name);

    // Using operator[] with an unknown id inserts a blank clip, which exists() then reports as
    // present.
    std::map<uint32_t, FakeClip> clips; // 1 is the root
    std::vector<std::string> calls;
    std::vector<std::string> traces;
    bool pointer_hidden = false;

    avm::ClipRef root() override { return {1}; }
    std::optional<avm::ClipRef> parent(avm::ClipRef clip) override;
    bool exists(avm::ClipRef clip) override { return clips.contains(clip.id); }
    avm::Value get_member(avm::ClipRef clip, std::string_view name) override;
    base::Status set_member(avm::ClipRef clip, std::string_view name,
                            const avm::Value& value) override;
    avm::Value get_property(avm::ClipRef clip, int index) override;
    base::Status set_property(avm::ClipRef clip, int index, const avm::Value& value) override;
    base::Result<avm::Value> call_clip_method(avm::ClipRef clip, avm::ClipMethod method,
                                              std::span<const avm::Value> args) override;
    // No clip has frame scripts here, so a script that calls a frame finds nothing to run.
    std::vector<const swf::ActionList*> frame_scripts(avm::ClipRef, const avm::Value&) override {
        return {};
    }
    std::string target_path(avm::ClipRef clip) override;
    // Gives the highest value in the range, so random(480) is 479; a bound of zero or less gives
    // 0.
    int random(int bound) override { return bound > 0 ? bound - 1 : 0; }
    void trace(std::string_view text) override { traces.emplace_back(text); }
    void set_pointer_hidden(bool hidden) override { pointer_hidden = hidden; }
    double time_ms() override { return 0; }
};

} // namespace avm_test
