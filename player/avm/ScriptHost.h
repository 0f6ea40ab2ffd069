#pragma once

// The world a script acts on, as the interpreter sees it: clips found by
// reference, their members and properties, their methods, and the few
// player-wide services (random numbers, the pointer, trace output). The
// stage implements it; tests implement small fakes.

#include "base/Result.h"
#include "player/avm/ClipMethod.h"
#include "player/avm/ScriptMemory.h"
#include "player/avm/Value.h"
#include "swf/Action.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace avm {

class ScriptHost {
  public:
    // Whatever still holds objects when the host ends (objects that hold
    // each other) is taken apart here.
    virtual ~ScriptHost() { m_memory->break_cycles(); }

    // The memory budget of everything this host's scripts keep.
    const std::shared_ptr<ScriptMemory>& memory() const { return m_memory; }

    virtual ClipRef root() = 0;
    virtual std::optional<ClipRef> parent(ClipRef clip) = 0;
    // False for a clip that has been removed (or never was).
    virtual bool exists(ClipRef clip) = 0;

    // A clip's member by name: a property ("_x", in any case), a child
    // instance by its name, or a variable; undefined when none.
    virtual Value get_member(ClipRef clip, std::string_view name) = 0;
    // Sets a property (when `name` is one) or a variable.
    virtual base::Status set_member(ClipRef clip, std::string_view name, const Value& value) = 0;

    // Properties by the format's index: 0 _x, 1 _y, 2 _xscale, 3 _yscale,
    // 4 _currentframe, 5 _totalframes, 6 _alpha, 7 _visible, 8 _width,
    // 9 _height, 10 _rotation, 11 _target, 12 _framesloaded, 13 _name, ...
    virtual Value get_property(ClipRef clip, int index) = 0;
    virtual base::Status set_property(ClipRef clip, int index, const Value& value) = 0;

    // A movie clip method (the interpreter has matched its name). On a
    // clip that is gone it does nothing.
    virtual base::Result<Value> call_clip_method(ClipRef clip, ClipMethod method,
                                                 std::span<const Value> args) = 0;

    // The scripts of a frame (a 1-based number or a label) of a clip, for
    // the Call action; empty when there is no such frame.
    virtual std::vector<const swf::ActionList*> frame_scripts(ClipRef clip, const Value& frame) = 0;

    // The clip's path in slash form: "/" for the main timeline, "/cell2".
    virtual std::string target_path(ClipRef clip) = 0;

    virtual int random(int bound) = 0; // 0 .. bound - 1; 0 when bound < 1
    virtual void trace(std::string_view text) = 0;
    virtual void set_pointer_hidden(bool hidden) = 0;
    virtual double time_ms() = 0;

  private:
    std::shared_ptr<ScriptMemory> m_memory = std::make_shared<ScriptMemory>();
};

} // namespace avm
