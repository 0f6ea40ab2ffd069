#include "player/avm/Interpreter.h"

#include "player/avm/Builtins.h"
#include "player/avm/Convert.h"
#include "player/avm/Operators.h"
#include "player/avm/TargetPath.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <string>
#include <vector>

namespace avm {

using swf::ActionCode;
namespace payload = swf::action_payload;

struct Interpreter::Run {
    ScriptHost& host;
    ClipRef self;   // the script's own clip
    ClipRef target; // where SetTarget points; `self` by default
    ActionBudget& budget;
    std::vector<Value> stack;
    std::vector<std::string> constants;
    Value registers[kRegisterCount];

    Value pop() {
        if (stack.empty())
            return Value(); // as the format has it: an empty stack reads undefined
        Value v = std::move(stack.back());
        stack.pop_back();
        return v;
    }
    double pop_number() { return to_number(pop()); }
    base::Status push(Value v) {
        if (stack.size() >= kMaxStack)
            return base::Error{"the value stack overflowed (" + std::to_string(kMaxStack) + " values)", 0};
        stack.push_back(std::move(v));
        return {};
    }
    // Arguments as CallFunction and CallMethod find them: a count, then
    // that many values with the first argument on top.
    base::Result<std::vector<Value>> pop_arguments() {
        double n = pop_number();
        if (!(n >= 0) || n > static_cast<double>(stack.size()))
            return base::Error{"an argument count of " + number_to_text(n) + " exceeds the stack", 0};
        std::vector<Value> args(static_cast<std::size_t>(n));
        for (Value& a : args)
            a = pop();
        return args;
    }
};

namespace {

// A name or path read by GetVariable / SetVariable, resolved from `target`.
struct Place {
    std::optional<ClipRef> clip;
    std::string name;
};

Place variable_place(ScriptHost& host, ClipRef target, const std::string& path) {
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
    Place place = variable_place(host, target, path);
    if (!place.clip)
        return Value();
    Value v = host.get_member(*place.clip, place.name);
    if (v.is_undefined() && place.name == path)
        return global_object(path);
    return v;
}

Value push_value(const swf::PushValue& pv, const std::vector<std::string>& constants, const Value* registers,
                 base::Status& status) {
    using T = swf::PushValue::Type;
    switch (pv.type) {
    case T::String: return Value(pv.text);
    case T::Float:
    case T::Double: return Value(pv.number);
    case T::Null: return Value(Null{});
    case T::Undefined: return Value();
    case T::Register:
        if (pv.integer < 0 || pv.integer >= kRegisterCount) {
            status = base::Error{"register " + std::to_string(pv.integer) + " does not exist", 0};
            return Value();
        }
        return registers[pv.integer];
    case T::Boolean: return Value(pv.integer != 0);
    case T::Integer: return Value(static_cast<double>(pv.integer));
    case T::Constant8:
    case T::Constant16:
        if (pv.integer < 0 || static_cast<std::size_t>(pv.integer) >= constants.size()) {
            status = base::Error{"constant " + std::to_string(pv.integer) + " is not in the pool", 0};
            return Value();
        }
        return Value(constants[static_cast<std::size_t>(pv.integer)]);
    }
    return Value();
}

int32_t to_int32(double n) {
    if (!std::isfinite(n))
        return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

std::size_t code_points(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte offset of code point `index` (clamped to the end).
std::size_t byte_of_code_point(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    while (i < s.size() && index > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --index;
    }
    return i;
}

// 1-based index as the format counts; out of range reads empty.
std::string substring(const std::string& s, double index, double count) {
    if (!(index >= 1) || !(count >= 0))
        return {};
    std::size_t from = byte_of_code_point(s, index > 1e9 ? s.size() : static_cast<std::size_t>(index) - 1);
    std::string_view rest = std::string_view(s).substr(from);
    std::size_t length = byte_of_code_point(rest, count > 1e9 ? rest.size() : static_cast<std::size_t>(count));
    return std::string(rest.substr(0, length));
}

std::string char_of(double code) {
    uint32_t c = static_cast<uint32_t>(to_int32(code));
    std::string out;
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

double code_of(const std::string& s) {
    if (s.empty())
        return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra && static_cast<std::size_t>(i) < s.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) & 0x3F);
    return code;
}

base::Error unsupported(ActionCode code) {
    const char* name = swf::action_name(code);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
    return base::Error{std::string("the action ") + (name ? name : "") + " (" + hex + ") is not supported", 0};
}

} // namespace

const BranchMap& Interpreter::branches(const swf::ActionList& actions) {
    auto it = m_branches.find(&actions);
    if (it == m_branches.end())
        it = m_branches.emplace(&actions, BranchMap(actions)).first;
    return it->second;
}

base::Status Interpreter::run(const swf::ActionList& actions, ClipRef clip, ScriptHost& host,
                              ActionBudget& budget) {
    Run run{host, clip, clip, budget, {}, {}, {}};
    return execute(actions, run, 0);
}

base::Status Interpreter::execute(const swf::ActionList& actions, Run& r, int depth) {
    const BranchMap& map = branches(actions);
    ScriptHost& host = r.host;
    std::size_t pc = 0;
    while (pc < actions.size()) {
        if (r.budget.remaining == 0)
            return base::Error{"the script ran past its action budget (" + std::to_string(kActionsPerTick) +
                                   " actions a frame tick): it is stopped",
                               pc};
        --r.budget.remaining;
        const swf::Action& action = actions[pc];
        const std::size_t here = pc++;
        base::Status status;
        auto fail = [&](base::Error e) {
            e.offset = here;
            return e;
        };
#define PUSH(value)                                                                                \
    do {                                                                                           \
        if (auto ps_ = r.push(value); ps_.is_error())                                                \
            return fail(ps_.release_error());                                                      \
    } while (0)

        switch (action.code) {
        // Timeline control of the current target.
        case ActionCode::NextFrame:
        case ActionCode::PreviousFrame:
        case ActionCode::Play:
        case ActionCode::Stop: {
            const char* method = action.code == ActionCode::NextFrame       ? "nextFrame"
                                 : action.code == ActionCode::PreviousFrame ? "prevFrame"
                                 : action.code == ActionCode::Play          ? "play"
                                                                            : "stop";
            if (auto s = host.call_clip_method(r.target, method, {}); s.is_error())
                return fail(s.release_error());
            break;
        }
        case ActionCode::GotoFrame: {
            Value frame(static_cast<double>(std::get<payload::Frame>(action.payload).frame) + 1);
            if (auto s = host.call_clip_method(r.target, "gotoAndStop", std::span(&frame, 1)); s.is_error())
                return fail(s.release_error());
            break;
        }
        case ActionCode::GotoFrame2: {
            const auto& p = std::get<payload::GotoFrame2>(action.payload);
            Value frame = r.pop();
            if (p.scene_bias && !frame.is_string())
                frame = Value(to_number(frame) + *p.scene_bias);
            if (auto s = host.call_clip_method(r.target, p.play ? "gotoAndPlay" : "gotoAndStop",
                                               std::span(&frame, 1));
                s.is_error())
                return fail(s.release_error());
            break;
        }
        case ActionCode::GoToLabel: {
            Value label(std::get<payload::Text>(action.payload).text);
            if (auto s = host.call_clip_method(r.target, "gotoAndStop", std::span(&label, 1)); s.is_error())
                return fail(s.release_error());
            break;
        }
        case ActionCode::SetTarget:
        case ActionCode::SetTarget2: {
            Value t = action.code == ActionCode::SetTarget ? Value(std::get<payload::Text>(action.payload).text)
                                                           : r.pop();
            if (t.is_clip())
                r.target = t.as_clip();
            else if (to_string(t).empty())
                r.target = r.self;
            else
                r.target = resolve_target(host, r.self, to_string(t)).value_or(ClipRef{0});
            break;
        }
        case ActionCode::WaitForFrame: // every frame is loaded: never skips
            break;
        case ActionCode::WaitForFrame2:
            r.pop();
            break;
        case ActionCode::Call: {
            Value frame = r.pop();
            if (depth + 1 >= kMaxCallDepth)
                return fail(base::Error{"Call nests deeper than " + std::to_string(kMaxCallDepth), 0});
            for (const swf::ActionList* list : host.frame_scripts(r.target, frame)) {
                Run inner{host, r.target, r.target, r.budget, {}, r.constants, {}};
                if (auto s = execute(*list, inner, depth + 1); s.is_error())
                    return s;
            }
            break;
        }

        // Values.
        case ActionCode::Push:
            for (const swf::PushValue& pv : std::get<payload::Push>(action.payload).values) {
                Value v = push_value(pv, r.constants, r.registers, status);
                if (status.is_error())
                    return fail(status.release_error());
                PUSH(std::move(v));
            }
            break;
        case ActionCode::Pop: r.pop(); break;
        case ActionCode::PushDuplicate: {
            Value v = r.stack.empty() ? Value() : r.stack.back();
            PUSH(std::move(v));
            break;
        }
        case ActionCode::StackSwap: {
            Value b = r.pop(), a = r.pop();
            PUSH(std::move(b));
            PUSH(std::move(a));
            break;
        }
        case ActionCode::StoreRegister: {
            uint8_t reg = std::get<payload::Register>(action.payload).reg;
            if (reg >= kRegisterCount)
                return fail(base::Error{"register " + std::to_string(reg) + " does not exist", 0});
            r.registers[reg] = r.stack.empty() ? Value() : r.stack.back();
            break;
        }
        case ActionCode::ConstantPool: r.constants = std::get<payload::ConstantPool>(action.payload).constants; break;

        // Arithmetic and comparison.
        case ActionCode::Add: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(a + b));
            break;
        }
        case ActionCode::Add2: {
            Value b = r.pop(), a = r.pop();
            if (a.is_number() && b.is_number())
                PUSH(Value(a.as_number() + b.as_number()));
            else
                PUSH(add(a, b));
            break;
        }
        case ActionCode::Subtract: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(a - b));
            break;
        }
        case ActionCode::Multiply: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(a * b));
            break;
        }
        case ActionCode::Divide: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(a / b)); // x / 0 is an infinity or NaN, as in the format
            break;
        }
        case ActionCode::Modulo: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(std::fmod(a, b)));
            break;
        }
        case ActionCode::Increment: PUSH(Value(r.pop_number() + 1)); break;
        case ActionCode::Decrement: PUSH(Value(r.pop_number() - 1)); break;
        case ActionCode::Equals: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(a == b));
            break;
        }
        case ActionCode::Less: {
            double b = r.pop_number(), a = r.pop_number();
            PUSH(Value(a < b));
            break;
        }
        case ActionCode::Less2: {
            Value b = r.pop(), a = r.pop();
            PUSH(Value(less(a, b)));
            break;
        }
        case ActionCode::Greater: {
            Value b = r.pop(), a = r.pop();
            PUSH(Value(less(b, a)));
            break;
        }
        case ActionCode::Equals2: {
            Value b = r.pop(), a = r.pop();
            PUSH(Value(loose_equals(a, b)));
            break;
        }
        case ActionCode::StrictEquals: {
            Value b = r.pop(), a = r.pop();
            PUSH(Value(strict_equals(a, b)));
            break;
        }
        case ActionCode::And: {
            bool b = to_boolean(r.pop()), a = to_boolean(r.pop());
            PUSH(Value(a && b));
            break;
        }
        case ActionCode::Or: {
            bool b = to_boolean(r.pop()), a = to_boolean(r.pop());
            PUSH(Value(a || b));
            break;
        }
        case ActionCode::Not: PUSH(Value(!to_boolean(r.pop()))); break;
        case ActionCode::BitAnd:
        case ActionCode::BitOr:
        case ActionCode::BitXor:
        case ActionCode::BitLShift:
        case ActionCode::BitRShift:
        case ActionCode::BitURShift: {
            int32_t b = to_int32(r.pop_number()), a = to_int32(r.pop_number());
            double out = 0;
            switch (action.code) {
            case ActionCode::BitAnd: out = a & b; break;
            case ActionCode::BitOr: out = a | b; break;
            case ActionCode::BitXor: out = a ^ b; break;
            case ActionCode::BitLShift: out = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31)); break;
            case ActionCode::BitRShift: out = a >> (b & 31); break;
            default: out = static_cast<uint32_t>(a) >> (b & 31); break;
            }
            PUSH(Value(out));
            break;
        }

        // Text.
        case ActionCode::StringAdd: {
            Value b = r.pop(), a = r.pop();
            PUSH(Value(to_string(a) + to_string(b)));
            break;
        }
        case ActionCode::StringEquals: {
            Value b = r.pop(), a = r.pop();
            PUSH(Value(to_string(a) == to_string(b)));
            break;
        }
        case ActionCode::StringLess:
        case ActionCode::StringGreater: {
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
            double count = r.pop_number(), index = r.pop_number();
            std::string s = to_string(r.pop());
            PUSH(Value(substring(s, index, count)));
            break;
        }
        case ActionCode::CharToAscii:
        case ActionCode::MBCharToAscii: PUSH(Value(code_of(to_string(r.pop())))); break;
        case ActionCode::AsciiToChar:
        case ActionCode::MBAsciiToChar: PUSH(Value(char_of(r.pop_number()))); break;
        case ActionCode::ToInteger: PUSH(Value(std::trunc(r.pop_number()))); break;
        case ActionCode::ToNumber: PUSH(Value(r.pop_number())); break;
        case ActionCode::ToString: {
            Value v = r.pop();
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
            PUSH(get_variable(host, r.target, name));
            break;
        }
        case ActionCode::SetVariable:
        case ActionCode::DefineLocal: {
            Value value = r.pop();
            std::string name = to_string(r.pop());
            Place place = variable_place(host, r.target, name);
            if (place.clip)
                if (auto s = host.set_member(*place.clip, place.name, value); s.is_error())
                    return fail(s.release_error());
            break;
        }
        case ActionCode::DefineLocal2: r.pop(); break;
        case ActionCode::GetMember: {
            std::string name = to_string(r.pop());
            Value object = r.pop();
            if (object.is_clip()) {
                PUSH(host.get_member(object.as_clip(), name));
            } else if (object.type() == ValueType::Object) {
                const auto& members = object.as_object()->members;
                auto it = members.find(name);
                PUSH(it == members.end() ? Value() : it->second);
            } else if (object.is_string() && name == "length") {
                PUSH(Value(static_cast<double>(code_points(object.as_string()))));
            } else {
                PUSH(Value());
            }
            break;
        }
        case ActionCode::SetMember: {
            Value value = r.pop();
            std::string name = to_string(r.pop());
            Value object = r.pop();
            if (object.is_clip()) {
                if (auto s = host.set_member(object.as_clip(), name, value); s.is_error())
                    return fail(s.release_error());
            } else if (object.type() == ValueType::Object) {
                object.as_object()->members[name] = std::move(value);
            }
            break;
        }
        case ActionCode::GetProperty: {
            int index = static_cast<int>(r.pop_number());
            Value t = r.pop();
            std::optional<ClipRef> clip = t.is_clip() ? std::optional(t.as_clip())
                                                      : resolve_target(host, r.target, to_string(t));
            PUSH(clip ? host.get_property(*clip, index) : Value());
            break;
        }
        case ActionCode::SetProperty: {
            Value value = r.pop();
            int index = static_cast<int>(r.pop_number());
            Value t = r.pop();
            std::optional<ClipRef> clip = t.is_clip() ? std::optional(t.as_clip())
                                                      : resolve_target(host, r.target, to_string(t));
            if (clip)
                if (auto s = host.set_property(*clip, index, value); s.is_error())
                    return fail(s.release_error());
            break;
        }
        case ActionCode::TargetPath: {
            Value v = r.pop();
            PUSH(v.is_clip() ? Value(host.target_path(v.as_clip())) : Value());
            break;
        }
        case ActionCode::InitObject: {
            double n = r.pop_number();
            if (!(n >= 0) || 2 * n > static_cast<double>(r.stack.size()))
                return fail(base::Error{"InitObject of " + number_to_text(n) + " members exceeds the stack", 0});
            auto object = std::make_shared<Object>();
            for (int i = 0; i < static_cast<int>(n); ++i) {
                Value value = r.pop();
                object->members[to_string(r.pop())] = std::move(value);
            }
            PUSH(Value(std::move(object)));
            break;
        }
        case ActionCode::NewObject: {
            std::string name = to_string(r.pop());
            auto args = r.pop_arguments();
            if (args.is_error())
                return fail(args.release_error());
            if (name != "Object")
                return fail(base::Error{"new " + name + " is not supported", 0});
            PUSH(Value(std::make_shared<Object>()));
            break;
        }
        case ActionCode::Delete: {
            std::string name = to_string(r.pop());
            Value object = r.pop();
            bool erased = object.type() == ValueType::Object && object.as_object()->members.erase(name) > 0;
            PUSH(Value(erased));
            break;
        }
        case ActionCode::Delete2: r.pop(); PUSH(Value(false)); break;

        // Calls.
        case ActionCode::CallFunction: {
            std::string name = to_string(r.pop());
            auto args = r.pop_arguments();
            if (args.is_error())
                return fail(args.release_error());
            auto result = call_global_function(host, r.target, name, args.value());
            if (result.is_error())
                return fail(result.release_error());
            PUSH(result.release_value());
            break;
        }
        case ActionCode::CallMethod: {
            std::string name = to_string(r.pop());
            Value object = r.pop();
            auto args = r.pop_arguments();
            if (args.is_error())
                return fail(args.release_error());
            if (name.empty())
                return fail(base::Error{"calling a value as a function is not supported", 0});
            auto result = call_object_method(host, object, name, args.value());
            if (result.is_error())
                return fail(result.release_error());
            PUSH(result.release_value());
            break;
        }

        // Clips and the pointer.
        case ActionCode::RemoveSprite: {
            Value t = r.pop();
            std::optional<ClipRef> clip = t.is_clip() ? std::optional(t.as_clip())
                                                      : resolve_target(host, r.target, to_string(t));
            if (clip)
                if (auto s = host.call_clip_method(*clip, "removeMovieClip", {}); s.is_error())
                    return fail(s.release_error());
            break;
        }
        case ActionCode::CloneSprite: {
            double clone_depth = r.pop_number();
            Value name = r.pop();
            Value source = r.pop();
            std::optional<ClipRef> clip = source.is_clip() ? std::optional(source.as_clip())
                                                           : resolve_target(host, r.target, to_string(source));
            Value args[] = {name, Value(clone_depth)};
            if (clip)
                if (auto s = host.call_clip_method(*clip, "duplicateMovieClip", args); s.is_error())
                    return fail(s.release_error());
            break;
        }
        case ActionCode::StartDrag: {
            Value t = r.pop();
            Value lock = r.pop();
            bool constrained = to_boolean(r.pop());
            std::vector<Value> args{lock};
            if (constrained) {
                double bottom = r.pop_number(), right = r.pop_number(), top = r.pop_number(), left = r.pop_number();
                args.insert(args.end(), {Value(left), Value(top), Value(right), Value(bottom)});
            }
            std::optional<ClipRef> clip = t.is_clip() ? std::optional(t.as_clip())
                                                      : resolve_target(host, r.target, to_string(t));
            if (clip)
                if (auto s = host.call_clip_method(*clip, "startDrag", args); s.is_error())
                    return fail(s.release_error());
            break;
        }
        case ActionCode::EndDrag:
            if (auto s = host.call_clip_method(r.target, "stopDrag", {}); s.is_error())
                return fail(s.release_error());
            break;
        case ActionCode::RandomNumber: {
            double bound = r.pop_number();
            PUSH(Value(host.random(std::isfinite(bound) && bound >= 1 ? static_cast<int>(std::fmin(bound, 2147483647.0)) : 0)));
            break;
        }
        case ActionCode::GetTime: PUSH(Value(host.time_ms())); break;
        case ActionCode::Trace: host.trace(to_string(r.pop())); break;

        // Branches.
        case ActionCode::Jump:
        case ActionCode::If: {
            bool taken = action.code == ActionCode::Jump || to_boolean(r.pop());
            if (taken) {
                int64_t to = map.end_of(here) + std::get<payload::Branch>(action.payload).offset;
                auto index = map.index_at(to);
                if (index.is_error())
                    return fail(index.release_error());
                pc = index.value();
            }
            break;
        }

        // Nothing to do in this player.
        case ActionCode::ToggleQuality:
        case ActionCode::StopSounds: break;
        case ActionCode::GetURL: break;
        case ActionCode::GetURL2: r.pop(), r.pop(); break;

        default: return fail(unsupported(action.code));
        }
#undef PUSH
    }
    return {};
}

} // namespace avm
