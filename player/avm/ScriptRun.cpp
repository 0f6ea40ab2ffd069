/*
 * Turns the operands of decoded actions into script values and clips: a Push record yields its own
 * content, a register or a pool constant, and a target operand yields a clip by way of
 * resolve_target. Operands on the stack are taken with pop and pop_number, so their text is
 * charged to the budget as it leaves.
 */
#include "player/avm/ScriptRun.h"

#include "player/avm/TargetPath.h"

namespace avm {

// status is written only on failure. The undefined returned with it looks just like a pushed
// undefined, so status alone tells the two apart.
Value ScriptRun::push_value(const swf::PushValue& pv, base::Status& status) const {
    using T = swf::PushValue::Type;
    switch (pv.type) {
    case T::String:
        return Value(pv.text);
    case T::Float:
    case T::Double:
        return Value(pv.number);
    case T::Null:
        return Value(Null{});
    case T::Undefined:
        return Value();
    case T::Register:
        if (pv.integer < 0 || pv.integer >= kRegisterCount) {
            status = base::Error{"register " + std::to_string(pv.integer) + " does not exist", 0};
            return Value();
        }
        return registers[pv.integer];
    case T::Boolean:
        return Value(pv.integer != 0);
    case T::Integer:
        return Value(static_cast<double>(pv.integer));
    case T::Constant8:
    case T::Constant16:
        if (pv.integer < 0 || static_cast<std::size_t>(pv.integer) >= constants.size()) {
            status =
                base::Error{"constant " + std::to_string(pv.integer) + " is not in the pool", 0};
            return Value();
        }
        return Value(constants[static_cast<std::size_t>(pv.integer)]);
    }
    return Value();
}

ClipRef ScriptRun::target_for(const Value& t) const {
    if (t.is_clip())
        return t.as_clip();
    const std::string path = to_string(t);
    if (path.empty())
        return self;
    return resolve_target(host, self, path).value_or(ClipRef{0});
}

std::vector<Value> ScriptRun::pop_drag_arguments() {
    Value lock = pop();
    const bool constrained = to_boolean(pop());
    std::vector<Value> args{lock};
    if (constrained) {
        // Declarators run left to right, so the values come off as bottom, right, top, left, the
        // reverse of the argument order built below.
        double bottom = pop_number(), right = pop_number(), top = pop_number(), left = pop_number();
        args.insert(args.end(), {Value(left), Value(top), Value(right), Value(bottom)});
    }
    return args;
}

} // namespace avm
