// The global functions that compile to actions of their own instead of a
// CallFunction. As statements, those that give no value need no Pop; used
// where a value is needed they are an error.

#include "script/CodeGen.h"

#include <array>
#include <cmath>
#include <string>

namespace script {

using swf::ActionCode;

namespace {

std::string plural_arguments(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

// A frame number written as a whole literal, which GotoFrame carries as a
// 0-based index.
std::optional<double> whole_literal(const Expression& expression) {
    auto* number = std::get_if<ast::Number>(&expression.node);
    if (!number || std::trunc(number->value) != number->value)
        return std::nullopt;
    return number->value;
}

} // namespace

std::optional<base::Result<Produces>>
CodeGenerator::builtin(std::string_view name, const ast::Call& call, SourceLocation at) {
    struct Simple {
        std::string_view name;
        ActionCode code;
    };
    static constexpr std::array kSimple = {
        Simple{"stop", ActionCode::Stop},           Simple{"play", ActionCode::Play},
        Simple{"nextFrame", ActionCode::NextFrame}, Simple{"prevFrame", ActionCode::PreviousFrame},
        Simple{"stopDrag", ActionCode::EndDrag},
    };
    // One-argument built-ins: the argument, then the action.
    struct Unary {
        std::string_view name;
        ActionCode code;
        Produces produces;
    };
    static constexpr std::array kUnary = {
        Unary{"random", ActionCode::RandomNumber, Produces::Value},
        Unary{"int", ActionCode::ToInteger, Produces::Value},
        Unary{"removeMovieClip", ActionCode::RemoveSprite, Produces::Nothing},
        Unary{"trace", ActionCode::Trace, Produces::Nothing},
    };

    const std::size_t count = call.arguments.size();
    auto arity_error = [&](std::string_view expected) -> base::Result<Produces> {
        return error(at, std::string(name) + " takes " + std::string(expected) + ", not " +
                             std::to_string(count));
    };
    auto done = [](base::Status status) -> base::Result<Produces> {
        if (status.is_error())
            return status.release_error();
        return Produces::Nothing;
    };

    for (const Simple& s : kSimple) {
        if (s.name != name)
            continue;
        if (count != 0)
            return arity_error("no arguments");
        m_emitter.emit(s.code);
        return Produces::Nothing;
    }
    for (const Unary& u : kUnary) {
        if (u.name != name)
            continue;
        if (count != 1)
            return arity_error(plural_arguments(1));
        if (auto status = value(*call.arguments[0]); status.is_error())
            return base::Result<Produces>(status.release_error());
        m_emitter.emit(u.code);
        return u.produces;
    }
    if (name == "gotoAndStop" || name == "gotoAndPlay") {
        if (count != 1)
            return arity_error(plural_arguments(1));
        return done(goto_frame(call, name == "gotoAndPlay" ? AfterGoto::Play : AfterGoto::Stop));
    }
    if (name == "startDrag") {
        if (count != 1 && count != 2 && count != 6)
            return arity_error("1, 2 or 6 arguments");
        return done(start_drag(call));
    }
    return std::nullopt;
}

base::Status CodeGenerator::goto_frame(const ast::Call& call, AfterGoto after) {
    const Expression& frame = *call.arguments[0];
    if (auto number = whole_literal(frame)) {
        if (*number < 1 || *number > 65536)
            return error(frame.location, "frame number must be from 1 to 65536");
        const auto index = static_cast<uint16_t>(*number - 1);
        m_emitter.emit(swf::Action{ActionCode::GotoFrame, swf::action_payload::Frame{index}});
        if (after == AfterGoto::Play)
            m_emitter.emit(ActionCode::Play);
        return {};
    }
    TRY(value(frame));
    swf::action_payload::GotoFrame2 payload;
    payload.play = after == AfterGoto::Play;
    m_emitter.emit(swf::Action{ActionCode::GotoFrame2, payload});
    return {};
}

// StartDrag pops the target, then lock, then constrain, then (when
// constrained) the rectangle from bottom back to left, so they are pushed
// in the opposite order.
base::Status CodeGenerator::start_drag(const ast::Call& call) {
    const auto& args = call.arguments;
    if (args.size() == 6) {
        for (std::size_t i = 2; i < 6; ++i)
            TRY(value(*args[i]));
        m_emitter.push_boolean(true);
    } else {
        m_emitter.push_boolean(false);
    }
    if (args.size() >= 2)
        TRY(value(*args[1]));
    else
        m_emitter.push_boolean(false);
    TRY(value(*args[0]));
    m_emitter.emit(ActionCode::StartDrag);
    return {};
}

} // namespace script
