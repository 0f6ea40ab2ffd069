/*
 * Walks an action list by index, with a stack of values and a map of variables, and returns the
 * map once the list runs out or a taken branch has no target. Branch targets are worked out before
 * the loop as list indices, so a branch only has to move the loop counter. Stack underflow, too
 * many steps, an unexpected action and values left at the end are recorded as test failures.
 */
#include "TinyInterpreter.h"

#include "ActionListing.h"

#include <gtest/gtest.h>

#include <vector>

namespace script_test {

namespace {

// A string push fills only the name and leaves the number 0; the variable actions look at the
// name, arithmetic and tests at the number.
struct Value {
    double number = 0;
    std::string name; // String pushes, only ever used as variable names here
};

} // namespace

Variables run(const swf::ActionList& actions, Variables variables) {
    using swf::ActionCode;
    const auto targets = branch_targets(actions);
    std::vector<Value> stack;
    auto pop = [&]() {
        if (stack.empty()) {
            ADD_FAILURE() << "stack underflow";
            return Value{};
        }
        Value v = stack.back();
        stack.pop_back();
        return v;
    };
    auto push_number = [&](double n) { stack.push_back(Value{n, {}}); };

    std::size_t steps = 0;
    for (std::size_t pc = 0; pc < actions.size(); ++pc) {
        // Ends a script that loops forever; this break leaves the for loop, not the switch.
        if (++steps > 10000) {
            ADD_FAILURE() << "script does not end";
            break;
        }
        const swf::Action& a = actions[pc];
        switch (a.code) {
        case ActionCode::Push:
            for (const auto& v : std::get<swf::action_payload::Push>(a.payload).values) {
                if (v.type == swf::PushValue::Type::String)
                    stack.push_back(Value{0, v.text});
                else if (v.type == swf::PushValue::Type::Double)
                    push_number(v.number);
                else
                    push_number(v.integer);
            }
            break;
        case ActionCode::GetVariable:
            // A variable not in the map reads as 0, and the lookup adds it, so it also appears in
            // the result.
            push_number(variables[pop().name]);
            break;
        case ActionCode::SetVariable: {
            // The value lies on top of the name: after pushing "p" and 5, this stores 5 in p.
            const double v = pop().number;
            variables[pop().name] = v;
            break;
        }
        case ActionCode::Not:
            push_number(pop().number == 0 ? 1 : 0);
            break;
        case ActionCode::PushDuplicate: {
            Value v = pop();
            stack.push_back(v);
            stack.push_back(v);
            break;
        }
        case ActionCode::Pop:
            pop();
            break;
        case ActionCode::If:
        case ActionCode::Jump:
            // Jump is tested first so that it takes nothing off the stack; If pops its condition
            // whether or not it branches.
            if (a.code == ActionCode::Jump || pop().number != 0) {
                if (!targets[pc])
                    return variables;
                // The loop's ++pc still follows: target 5 sets 4 and continues at 5, and target 0
                // wraps around and comes back to 0.
                pc = *targets[pc] - 1;
            }
            break;
        default: {
            // The right operand is on top: pushing 7 and then 2 before Subtract gives b = 2, l = 7
            // and the result 5.
            const double b = pop().number;
            const double l = pop().number;
            switch (a.code) {
            case ActionCode::Add2:
                push_number(l + b);
                break;
            case ActionCode::Subtract:
                push_number(l - b);
                break;
            case ActionCode::Multiply:
                push_number(l * b);
                break;
            case ActionCode::Divide:
                push_number(l / b);
                break;
            case ActionCode::Less2:
                push_number(l < b);
                break;
            case ActionCode::Greater:
                push_number(l > b);
                break;
            case ActionCode::Equals2:
                push_number(l == b);
                break;
            default:
                ADD_FAILURE() << "unexpected action " << swf::action_name(a.code);
                return variables;
            }
        }
        }
    }
    if (!stack.empty())
        ADD_FAILURE() << "script leaves " << stack.size() << " values on the stack";
    return variables;
}

} // namespace script_test
