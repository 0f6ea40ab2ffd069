/*
 * Carries out the call and object actions for the interpreter. The functions that take a run pop
 * their operands from the top down, so the order of the pops is the order of the stack, and each
 * returns the value for the caller to push.
 */
#include "player/avm/CallActions.h"

#include "player/avm/Builtins.h"
#include "player/avm/Convert.h"

#include <string>
#include <vector>

namespace avm {

ClipMethod timeline_method(swf::ActionCode code) {
    switch (code) {
    case swf::ActionCode::NextFrame:
        return ClipMethod::NextFrame;
    case swf::ActionCode::PreviousFrame:
        return ClipMethod::PrevFrame;
    case swf::ActionCode::Play:
        return ClipMethod::Play;
    // Any other code would also give Stop, so pass only the four timeline actions.
    default:
        return ClipMethod::Stop;
    }
}

base::Result<Value> init_object(ScriptRun& r) {
    double n = r.pop_number();
    // Written as a negation so that NaN fails too. With 5 values on the stack a count of 2 passes
    // (4 <= 5) and 3 fails.
    if (!(n >= 0) || 2 * n > static_cast<double>(r.stack.size()))
        return base::Error{"InitObject of " + number_to_text(n) + " members exceeds the stack", 0};
    ObjectRef o = TRY(make_object(r.host.memory()));
    // The pair on top goes in first.
    for (int i = 0; i < static_cast<int>(n); ++i) {
        Value value = r.pop();
        TRY(o->set_member(to_string(r.pop()), std::move(value)));
    }
    return Value(std::move(o));
}

base::Result<Value> new_object(ScriptRun& r) {
    std::string name = to_string(r.pop());
    TRY(r.pop_arguments());
    if (name != "Object")
        return base::Error{"new " + name + " is not supported", 0};
    return Value(TRY(make_object(r.host.memory())));
}

base::Result<Value> call_function(ScriptRun& r) {
    std::string name = to_string(r.pop());
    std::vector<Value> args = TRY(r.pop_arguments());
    return call_global_function(r.host, r.target, name, args);
}

base::Result<Value> call_method(ScriptRun& r) {
    std::string name = to_string(r.pop());
    Value object = r.pop();
    std::vector<Value> args = TRY(r.pop_arguments());
    if (name.empty())
        return base::Error{"calling a value as a function is not supported", 0};
    return call_object_method(r.host, object, name, args);
}

} // namespace avm
