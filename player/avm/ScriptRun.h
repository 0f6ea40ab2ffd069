#pragma once

// The state of one running script: its clips, the value stack, the four
// registers and the constant pool of the last ConstantPool action.

#include "base/Result.h"
#include "player/avm/Convert.h"
#include "player/avm/Interpreter.h"
#include "player/avm/ScriptHost.h"

#include <algorithm>
#include <string>
#include <vector>

namespace avm {

struct ScriptRun {
    ScriptHost& host;
    ClipRef self;   // the script's own clip
    ClipRef target; // where SetTarget points; `self` by default
    ActionBudget& budget;
    std::vector<Value> stack;
    std::vector<std::string> constants;
    Value registers[kRegisterCount];
    std::size_t text_bytes = 0; // of the texts on the stack

    // Work an action does beyond itself counts against the budget too.
    void charge(std::size_t units) {
        budget.remaining -= std::min<uint64_t>(budget.remaining, units);
    }
    // Every text an action reads or makes passes the stack, so charging
    // texts there charges every action by the bytes it touches.
    void charge_text(const Value& v) {
        if (v.is_string())
            charge(v.as_string().size() / kTextBytesPerAction);
    }

    Value pop() {
        if (stack.empty())
            return Value(); // as the format has it: an empty stack reads undefined
        Value v = std::move(stack.back());
        stack.pop_back();
        if (v.is_string()) {
            text_bytes -= v.as_string().size();
            charge_text(v);
        }
        return v;
    }
    double pop_number() { return to_number(pop()); }
    base::Status push(Value v) {
        if (stack.size() >= kMaxStack)
            return base::Error{
                "the value stack overflowed (" + std::to_string(kMaxStack) + " values)", 0};
        // Every text a script makes reaches the stack first, so the checks
        // here bound them all.
        if (v.is_string()) {
            const std::size_t size = v.as_string().size();
            if (size > kMaxTextBytes)
                return base::Error{"a text of " + std::to_string(size) +
                                       " bytes is longer than a script may make (" +
                                       std::to_string(kMaxTextBytes) + " bytes)",
                                   0};
            if (text_bytes + size > kMaxStackTextBytes)
                return base::Error{"the value stack holds more than " +
                                       std::to_string(kMaxStackTextBytes) + " bytes of text",
                                   0};
            text_bytes += size;
            charge_text(v);
        }
        stack.push_back(std::move(v));
        return {};
    }
    // Arguments as CallFunction and CallMethod find them: a count, then
    // that many values with the first argument on top.
    base::Result<std::vector<Value>> pop_arguments() {
        double n = pop_number();
        if (!(n >= 0) || n > static_cast<double>(stack.size()))
            return base::Error{"an argument count of " + number_to_text(n) + " exceeds the stack",
                               0};
        std::vector<Value> args(static_cast<std::size_t>(n));
        for (Value& a : args)
            a = pop();
        return args;
    }
    // SetTarget: a clip, "" for the script's own clip, or a path from it;
    // a path that leads nowhere leaves no target (ClipRef 0).
    ClipRef target_for(const Value& target) const;
    // StartDrag's operands below the target: lock, constrain and, when
    // constrained, the rectangle; as startDrag's arguments (lock, left,
    // top, right, bottom).
    std::vector<Value> pop_drag_arguments();
    // A value of a Push record; registers and constants must exist.
    Value push_value(const swf::PushValue& pv, base::Status& status) const;
};

} // namespace avm
