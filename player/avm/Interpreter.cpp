/*
 * Runs a list of actions for a clip, with all outside effects going through the host. A run starts
 * with an empty stack; the loop then takes one action at a time, pays for it from the budget, pops
 * its operands and pushes its result. Branches go through a map, kept per list, that turns a
 * position into an action index. Call enters execute() again with a run of its own. The first
 * error ends the script and carries the index of the action that met it.
 */
#include "player/avm/Interpreter.h"

#include "player/avm/CallActions.h"
#include "player/avm/Convert.h"
#include "player/avm/Operators.h"
#include "player/avm/ScriptRun.h"
#include "player/avm/TargetPath.h"
#include "player/avm/TextOps.h"
#include "player/avm/Variables.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace avm {

using swf::ActionCode;
namespace payload = swf::action_payload;

namespace {

// Writes over whatever offset the error came with, which is why helpers can leave 0 there. Errors
// from a nested execute() must not pass through here: their offset is an index into another list.
base::Error at_action(base::Error error, std::size_t index) {
    error.offset = index;
    return error;
}

// action_name may give null for a code it does not know, so the hex code is printed as well and
// still identifies the action.
base::Error unsupported(ActionCode code) {
    const char* name = swf::action_name(code);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
    return base::Error{
        std::string("the action ") + (name ? name : "") + " (" + hex + ") is not supported", 0};
}

// What an action costs beyond the one every action costs (texts and paths
// are charged by their size where they are read).
uint64_t extra_cost(ActionCode code) {
    switch (code) {
    case ActionCode::GetVariable:
    case ActionCode::SetVariable:
    case ActionCode::DefineLocal:
    case ActionCode::GetMember:
    case ActionCode::SetMember:
    case ActionCode::GetProperty:
    case ActionCode::SetProperty:
    case ActionCode::CallFunction:
    case ActionCode::CallMethod:
    case ActionCode::InitObject:
    case ActionCode::NewObject:
    case ActionCode::Delete:
    case ActionCode::SetTarget:
    case ActionCode::SetTarget2:
    case ActionCode::GoToLabel:
    case ActionCode::GotoFrame2:
    case ActionCode::RemoveSprite:
    case ActionCode::CloneSprite:
    case ActionCode::StartDrag:
    case ActionCode::Trace:
        return kLookupCost;
    // The rest cost just the one unit that execute() takes for every action.
    default:
        return 0;
    }
}

} // namespace

// TRY for the work of an action in execute(): the error returned carries
// the index of the action that met it as its offset.
#define TRY_AT(expression)                                                                         \
    __extension__({                                                                                \
        auto _action_result = (expression);                                                        \
        if (_action_result.is_error())                                                             \
            return at_action(_action_result.release_error(), here);                                \
        _action_result.release_value();                                                            \
    })

// Builds the map the first time a list is run and keeps it under the list's address, so a list
// must neither move nor change while its map is in use. execute() holds the returned reference
// while a nested Call may add further maps, so m_branches must be a container whose insertions
// leave references valid.
const BranchMap& Interpreter::branches(const swf::ActionList& actions) {
    auto it = m_branches.find(&actions);
    if (it == m_branches.end())
        it = m_branches.emplace(&actions, BranchMap(actions)).first;
    return it->second;
}

base::Status Interpreter::run(const swf::ActionList& actions, ClipRef clip, ScriptHost& host,
                              ActionBudget& budget) {
    // The clip is given twice because the run's target starts on the clip itself; SetTarget moves
    // r.target later. Stack, constants and registers start empty.
    ScriptRun run{host, clip, clip, budget, {}, {}, {}};
    // Room for what a frame's script keeps on its stack at once, so that
    // it does not grow one doubling at a time on every run.
    run.stack.reserve(16);
    return execute(actions, run, 0);
}

// Runs one list to its end or first error. `depth` is 0 for the script run() starts and grows by
// one with each nested Call.
base::Status Interpreter::execute(const swf::ActionList& actions, ScriptRun& r, int depth) {
    const BranchMap& map = branches(actions);
    ScriptHost& host = r.host;
    std::size_t pc = 0;
    while (pc < actions.size()) {
        // Tested before the action runs, so pc still names the action that was refused. This is
        // what ends a script that jumps back forever.
        if (r.budget.remaining == 0)
            return base::Error{"the script ran past its action budget (" +
                                   std::to_string(kActionsPerTick) +
                                   " actions a frame tick): it is stopped",
                               pc};
        --r.budget.remaining;
        const swf::Action& action = actions[pc];
        // The charge returns nothing to check: the action still runs, and the test at the top of
        // the loop is what stops the script.
        r.charge(extra_cost(action.code));
        // pc moves on before the work, so a branch only has to overwrite it, while `here` keeps
        // the running action's index for errors and branch targets.
        const std::size_t here = pc++;
        auto numbers = [&r](auto f) {
            // The operand pushed last comes off first, and the declarators run left to right, so b
            // is the right-hand side: after pushing 7 and 5, Subtract gets a = 7, b = 5 and gives
            // 2.
            double b = r.pop_number(), a = r.pop_number();
            return Value(f(a, b));
        };
        // Only a text has to be searched for step by step, so other values cost nothing here. Call
        // it before the target is looked up.
        auto charge_path = [&r](const Value& path) {
            if (path.is_string())
                r.charge(path_steps(path.as_string()));
        };
        // Like `numbers`, but hands over the values unconverted, for operators that depend on
        // their types.
        auto values = [&r](auto f) {
            Value b = r.pop(), a = r.pop();
            return f(a, b);
        };
// A failed push leaves execute() at once, so nothing after a PUSH in a case is certain to run.
#define PUSH(value) TRY_AT(r.push(value))

        switch (action.code) {
        // Timeline control of the current target.
        case ActionCode::NextFrame:
        case ActionCode::PreviousFrame:
        case ActionCode::Play:
        case ActionCode::Stop:
            TRY_AT(host.call_clip_method(r.target, timeline_method(action.code), {}));
            break;
        case ActionCode::GotoFrame: {
            // The action counts frames from 0 and the clip method from 1, so a stored 0 goes to
            // frame 1. The value needs a name because the span only points at it.
            Value frame(static_cast<double>(std::get<payload::Frame>(action.payload).frame) + 1);
            TRY_AT(host.call_clip_method(r.target, ClipMethod::GotoAndStop, std::span(&frame, 1)));
            break;
        }
        case ActionCode::GotoFrame2: {
            const auto& p = std::get<payload::GotoFrame2>(action.payload);
            Value frame = r.pop();
            // The bias shifts frame numbers only: 3 with a bias of 10 becomes 13. A text gets
            // none, not even "3".
            if (p.scene_bias && !frame.is_string())
                frame = Value(to_number(frame) + *p.scene_bias);
            TRY_AT(host.call_clip_method(r.target,
                                         p.play ? ClipMethod::GotoAndPlay : ClipMethod::GotoAndStop,
                                         std::span(&frame, 1)));
            break;
        }
        case ActionCode::GoToLabel: {
            Value label(std::get<payload::Text>(action.payload).text);
            TRY_AT(host.call_clip_method(r.target, ClipMethod::GotoAndStop, std::span(&label, 1)));
            break;
        }
        case ActionCode::SetTarget:
        case ActionCode::SetTarget2: {
            Value t = action.code == ActionCode::SetTarget
                          ? Value(std::get<payload::Text>(action.payload).text)
                          : r.pop();
            charge_path(t);
            // The new target holds for the actions after this one, until another SetTarget changes
            // it.
            r.target = r.target_for(t);
            break;
        }
        case ActionCode::WaitForFrame: // every frame is loaded: never skips
            break;
        case ActionCode::WaitForFrame2:
            // The operand is unused but must still come off, or later actions would pop it as
            // theirs.
            r.pop();
            break;
        case ActionCode::Call: {
            Value frame = r.pop();
            // Bounds the recursion when a frame calls itself. With a limit of 3, depths 0, 1 and 2
            // may run and the Call made at depth 2 is refused.
            if (depth + 1 >= kMaxCallDepth)
                return at_action(
                    base::Error{"Call nests deeper than " + std::to_string(kMaxCallDepth), 0},
                    here);
            // The frame's own scripts report where in them they failed.
            for (const swf::ActionList* list : host.frame_scripts(r.target, frame)) {
                // The called script has its own stack, registers and target, so a SetTarget inside
                // it does not move the caller's. It starts with the caller's current constants and
                // is handed the same budget.
                ScriptRun inner{host, r.target, r.target, r.budget, {}, r.constants, {}};
                TRY(execute(*list, inner, depth + 1));
            }
            break;
        }

        // Values.
        case ActionCode::Push:
            for (const swf::PushValue& pv : std::get<payload::Push>(action.payload).values) {
                // push_value reports failure through `status`, so that is checked before the value
                // is used.
                base::Status status;
                Value v = r.push_value(pv, status);
                TRY_AT(std::move(status));
                PUSH(std::move(v));
            }
            break;
        case ActionCode::Pop:
            r.pop();
            break;
        case ActionCode::PushDuplicate: {
            // An empty stack duplicates as undefined. The value is copied out first, because a
            // push may move the stack's storage and leave a reference to its top dangling.
            Value v = r.stack.empty() ? Value() : r.stack.back();
            PUSH(std::move(v));
            break;
        }
        case ActionCode::StackSwap: {
            Value b = r.pop(), a = r.pop();
            // The old top goes back first, so it ends up underneath.
            PUSH(std::move(b));
            PUSH(std::move(a));
            break;
        }
        case ActionCode::StoreRegister: {
            uint8_t reg = std::get<payload::Register>(action.payload).reg;
            // The number comes from the file and can be any byte, so it is checked before it
            // indexes the registers.
            if (reg >= kRegisterCount)
                return at_action(
                    base::Error{"register " + std::to_string(reg) + " does not exist", 0}, here);
            // The value is copied, not popped: it stays on the stack for the next action. An empty
            // stack stores undefined.
            r.registers[reg] = r.stack.empty() ? Value() : r.stack.back();
            r.charge_text(r.registers[reg]);
            break;
        }
        case ActionCode::ConstantPool:
            // Replaces the whole table rather than adding to it.
            r.constants = std::get<payload::ConstantPool>(action.payload).constants;
            break;

        // Arithmetic and comparison.
        case ActionCode::Add:
            PUSH(numbers([](double a, double b) { return a + b; }));
            break;
        case ActionCode::Add2: {
            Value b = r.pop(), a = r.pop();
            // Two numbers are added on the spot and any other pair goes to add(), whereas Add
            // turns both sides into numbers first.
            if (a.is_number() && b.is_number())
                PUSH(Value(a.as_number() + b.as_number()));
            else
                PUSH(add(a, b));
            break;
        }
        case ActionCode::Subtract:
            PUSH(numbers([](double a, double b) { return a - b; }));
            break;
        case ActionCode::Multiply:
            PUSH(numbers([](double a, double b) { return a * b; }));
            break;
        case ActionCode::Divide:
            PUSH(numbers([](double a, double b) {
                return a / b;
            })); // x / 0 is an infinity or NaN, as in the format
            break;
        case ActionCode::Modulo:
            // The result takes the sign of the dividend, so -7 modulo 3 is -1, and modulo 0 is
            // NaN.
            PUSH(numbers([](double a, double b) { return std::fmod(a, b); }));
            break;
        case ActionCode::Increment:
            PUSH(Value(r.pop_number() + 1));
            break;
        case ActionCode::Decrement:
            PUSH(Value(r.pop_number() - 1));
            break;
        case ActionCode::Equals:
            // Compares as numbers, so NaN on both sides gives false.
            PUSH(numbers([](double a, double b) { return a == b; }));
            break;
        case ActionCode::Less:
            PUSH(numbers([](double a, double b) { return a < b; }));
            break;
        case ActionCode::Less2:
            PUSH(values([](const Value& a, const Value& b) { return Value(less(a, b)); }));
            break;
        case ActionCode::Greater:
            // a > b is asked as b < a, so less() holds the only ordering rule.
            PUSH(values([](const Value& a, const Value& b) { return Value(less(b, a)); }));
            break;
        case ActionCode::Equals2:
            PUSH(values([](const Value& a, const Value& b) { return Value(loose_equals(a, b)); }));
            break;
        case ActionCode::StrictEquals:
            PUSH(values([](const Value& a, const Value& b) { return Value(strict_equals(a, b)); }));
            break;
        case ActionCode::And: {
            // Both operands are popped before they are combined. With the pops inside `a && b`, a
            // false first operand would leave the other on the stack.
            bool b = to_boolean(r.pop()), a = to_boolean(r.pop());
            PUSH(Value(a && b));
            break;
        }
        case ActionCode::Or: {
            // Popped up front for the same reason as in And.
            bool b = to_boolean(r.pop()), a = to_boolean(r.pop());
            PUSH(Value(a || b));
            break;
        }
        case ActionCode::Not:
            PUSH(Value(!to_boolean(r.pop())));
            break;
        case ActionCode::BitAnd:
        case ActionCode::BitOr:
        case ActionCode::BitXor:
        case ActionCode::BitLShift:
        case ActionCode::BitRShift:
        case ActionCode::BitURShift: {
            // b, on top, is the right-hand operand, the count in a shift. The result comes back as
            // a double, which holds every signed and unsigned 32-bit value exactly.
            int32_t b = to_int32(r.pop_number()), a = to_int32(r.pop_number());
            double out = bitwise(action.code, a, b);
            PUSH(Value(out));
            break;
        }

        // Text.
        case ActionCode::StringAdd:
            PUSH(values(
                [](const Value& a, const Value& b) { return Value(to_string(a) + to_string(b)); }));
            break;
        case ActionCode::StringEquals:
            PUSH(values([](const Value& a, const Value& b) {
                return Value(to_string(a) == to_string(b));
            }));
            break;
        case ActionCode::StringLess:
        case ActionCode::StringGreater: {
            // Ordered character by character, not by value, so "10" is less than "9".
            std::string b = to_string(r.pop()), a = to_string(r.pop());
            PUSH(Value(action.code == ActionCode::StringLess ? a < b : b < a));
            break;
        }
        case ActionCode::StringLength:
        case ActionCode::MBStringLength:
            PUSH(Value(static_cast<double>(code_points(to_string(r.pop())))));
            break;
        case ActionCode::StringExtract:
        case ActionCode::MBStringExtract: {
            // From the top down the stack holds the count, the index and then the text.
            double count = r.pop_number(), index = r.pop_number();
            std::string s = to_string(r.pop());
            PUSH(Value(substring(s, index, count)));
            break;
        }
        case ActionCode::CharToAscii:
        case ActionCode::MBCharToAscii:
            PUSH(Value(code_of(to_string(r.pop()))));
            break;
        case ActionCode::AsciiToChar:
        case ActionCode::MBAsciiToChar:
            PUSH(Value(char_of(r.pop_number())));
            break;
        case ActionCode::ToInteger:
            // Stays a double and is not held to int's range: -2.7 becomes -2, 3e10 is unchanged
            // and NaN stays NaN.
            PUSH(Value(std::trunc(r.pop_number())));
            break;
        case ActionCode::ToNumber:
            PUSH(Value(r.pop_number()));
            break;
        case ActionCode::ToString: {
            Value v = r.pop();
            // The host has to supply a clip's path, since to_string gives the empty text for
            // clips. StringAdd does not ask the host, so a clip adds nothing there.
            PUSH(Value(v.is_clip() ? host.target_path(v.as_clip()) : to_string(v)));
            break;
        }
        case ActionCode::TypeOf: {
            Value v = r.pop();
            PUSH(Value(value_type_name(v.type())));
            break;
        }

        // Variables, members, properties.
        case ActionCode::GetVariable: {
            std::string name = to_string(r.pop());
            r.charge(path_steps(name));
            PUSH(get_variable(host, r.target, name));
            break;
        }
        case ActionCode::SetVariable:
        case ActionCode::DefineLocal: {
            Value value = r.pop();
            std::string name = to_string(r.pop());
            r.charge(path_steps(name));
            // DefineLocal has no scope of its own and writes where SetVariable would. When the
            // name leads to no clip the value is dropped without an error.
            VariablePlace place = variable_place(host, r.target, name);
            if (place.clip)
                TRY_AT(host.set_member(*place.clip, place.name, value));
            break;
        }
        case ActionCode::DefineLocal2:
            // Takes the name and writes nothing, so a variable that already has that name keeps
            // its value.
            r.pop();
            break;
        case ActionCode::GetMember: {
            // Popped in its own statement: the order in which call arguments are evaluated is not
            // fixed, so two pops in one call could swap name and object.
            std::string name = to_string(r.pop());
            PUSH(member_of(host, r.pop(), name));
            break;
        }
        case ActionCode::SetMember: {
            Value value = r.pop();
            std::string name = to_string(r.pop());
            TRY_AT(set_member_of(host, r.pop(), name, value));
            break;
        }
        case ActionCode::GetProperty: {
            // NaN becomes -1 rather than 0, so it does not pass for property 0.
            int index = to_int_clamped(r.pop_number(), -1);
            Value t = r.pop();
            charge_path(t);
            std::optional<ClipRef> clip = target_of(host, r.target, t);
            // A target that is not found still pushes undefined, because the actions that follow
            // count on one result.
            PUSH(clip ? host.get_property(*clip, index) : Value());
            break;
        }
        case ActionCode::SetProperty: {
            Value value = r.pop();
            int index = to_int_clamped(r.pop_number(), -1);
            Value t = r.pop();
            charge_path(t);
            std::optional<ClipRef> clip = target_of(host, r.target, t);
            if (clip)
                TRY_AT(host.set_property(*clip, index, value));
            break;
        }
        case ActionCode::TargetPath: {
            Value v = r.pop();
            // Anything but a clip gives undefined here, where ToString would give its text.
            PUSH(v.is_clip() ? Value(host.target_path(v.as_clip())) : Value());
            break;
        }
        case ActionCode::InitObject:
            // The inner TRY_AT unwraps the new object or returns its error with this action's
            // index; PUSH then checks the push itself.
            PUSH(TRY_AT(init_object(r)));
            break;
        case ActionCode::NewObject:
            PUSH(TRY_AT(new_object(r)));
            break;
        case ActionCode::Delete: {
            std::string name = to_string(r.pop());
            Value object = r.pop();
            // The type is tested first because as_object() is only for objects. Clips and plain
            // values give false.
            bool erased =
                object.type() == ValueType::Object && object.as_object()->delete_member(name);
            PUSH(Value(erased));
            break;
        }
        case ActionCode::Delete2:
            // Deletes nothing, but takes the name and pushes false so that the stack keeps its
            // balance.
            r.pop();
            PUSH(Value(false));
            break;

        // Calls.
        case ActionCode::CallFunction:
            PUSH(TRY_AT(call_function(r)));
            break;
        case ActionCode::CallMethod:
            PUSH(TRY_AT(call_method(r)));
            break;

        // Clips and the pointer.
        case ActionCode::RemoveSprite: {
            Value t = r.pop();
            charge_path(t);
            std::optional<ClipRef> clip = target_of(host, r.target, t);
            if (clip)
                TRY_AT(host.call_clip_method(*clip, ClipMethod::RemoveMovieClip, {}));
            break;
        }
        case ActionCode::CloneSprite: {
            double clone_depth = r.pop_number();
            Value name = r.pop();
            Value source = r.pop();
            charge_path(source);
            std::optional<ClipRef> clip = target_of(host, r.target, source);
            // The operands come off as depth, name, source; the method takes the name first, then
            // the depth.
            Value args[] = {name, Value(clone_depth)};
            if (clip)
                TRY_AT(host.call_clip_method(*clip, ClipMethod::DuplicateMovieClip, args));
            break;
        }
        case ActionCode::StartDrag: {
            Value t = r.pop();
            charge_path(t);
            // These lie below the target and are popped even when no clip is found, so the stack
            // ends up the same either way.
            std::vector<Value> args = r.pop_drag_arguments();
            std::optional<ClipRef> clip = target_of(host, r.target, t);
            if (clip)
                TRY_AT(host.call_clip_method(*clip, ClipMethod::StartDrag, args));
            break;
        }
        case ActionCode::EndDrag:
            TRY_AT(host.call_clip_method(r.target, ClipMethod::StopDrag, {}));
            break;
        case ActionCode::RandomNumber: {
            double bound = r.pop_number();
            // NaN fails the comparison, so it gives 0 like any bound below 1. A bound of 5.9
            // becomes 5, and a huge one int's maximum.
            PUSH(Value(host.random(bound >= 1 ? to_int_clamped(bound, 0) : 0)));
            break;
        }
        case ActionCode::GetTime:
            PUSH(Value(host.time_ms()));
            break;
        case ActionCode::Trace:
            host.trace(to_string(r.pop()));
            break;

        // Branches.
        case ActionCode::Jump:
        case ActionCode::If: {
            // Jump has no condition on the stack, so its test must come first to keep the pop from
            // running.
            bool taken = action.code == ActionCode::Jump || to_boolean(r.pop());
            if (taken) {
                // The offset counts from the end of the branch action and may be negative: a
                // branch ending at 40 with offset -25 goes to 15. If index_at refuses the
                // position, the script stops with the branch's index.
                int64_t to = map.end_of(here) + std::get<payload::Branch>(action.payload).offset;
                pc = TRY_AT(map.index_at(to));
            }
            break;
        }

        // Nothing to do in this player.
        case ActionCode::ToggleQuality:
        case ActionCode::StopSounds:
            break;
        case ActionCode::GetURL:
            break;
        case ActionCode::GetURL2:
            // Nothing is opened, but both operands must still come off.
            r.pop(), r.pop();
            break;

        default:
            // Stops instead of skipping, since a skipped action would leave its operands on the
            // stack for the next one.
            return at_action(unsupported(action.code), here);
        }
#undef PUSH
    }
    // Values still on the stack are no error; they go away with the run.
    return {};
}

#undef TRY_AT

} // namespace avm
