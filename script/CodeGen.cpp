/*
 * Turns a parsed script into a flat list of stack-machine actions by walking the tree depth first.
 * An expression leaves its result on the stack for the action that consumes it, and a statement
 * uses up what it pushed, so nothing piles up between statements. expression() tells whether a
 * value was left, and value() makes a missing one an error where a result is needed. Conditions
 * become forward branches, landed once the code they skip has been emitted.
 */
#include "script/CodeGen.h"

#include <array>
#include <utility>

namespace script {

using swf::ActionCode;

namespace {

struct Property {
    std::string_view name;
    int32_t index;
};

constexpr std::array kProperties = {
    Property{"_x", 0},
    Property{"_y", 1},
    Property{"_xscale", 2},
    Property{"_yscale", 3},
    Property{"_currentframe", 4},
    Property{"_totalframes", 5},
    Property{"_alpha", 6},
    Property{"_visible", 7},
    Property{"_width", 8},
    Property{"_height", 9},
    Property{"_rotation", 10},
    Property{"_target", 11},
    Property{"_framesloaded", 12},
    Property{"_name", 13},
};

// Comparisons without an action of their own are the negation of the
// opposite comparison: a <= b is !(a > b).
struct Arithmetic {
    ActionCode code;
    bool negate;
};

Arithmetic arithmetic(ast::BinaryOperator op) {
    using ast::BinaryOperator;
    switch (op) {
    case BinaryOperator::Add:
        return {ActionCode::Add2, false};
    case BinaryOperator::Subtract:
        return {ActionCode::Subtract, false};
    case BinaryOperator::Multiply:
        return {ActionCode::Multiply, false};
    case BinaryOperator::Divide:
        return {ActionCode::Divide, false};
    case BinaryOperator::Less:
        return {ActionCode::Less2, false};
    case BinaryOperator::Greater:
        return {ActionCode::Greater, false};
    case BinaryOperator::LessEqual:
        return {ActionCode::Greater, true};
    case BinaryOperator::GreaterEqual:
        return {ActionCode::Less2, true};
    case BinaryOperator::Equal:
        return {ActionCode::Equals2, false};
    case BinaryOperator::NotEqual:
        return {ActionCode::Equals2, true};
    case BinaryOperator::And:
    case BinaryOperator::Or:
        break;
    }
    // binary() sends And and Or to logical() before it comes here, as they need a branch and not a
    // single action.
    VERIFY(false);
    return {ActionCode::Add2, false};
}

} // namespace

// Matches the exact spelling, so `_X` is not found; assignment() and expression() then treat the
// name as a variable.
std::optional<int32_t> property_index(std::string_view name) {
    for (const Property& p : kProperties) {
        if (p.name == name)
            return p.index;
    }
    return std::nullopt;
}

// The first error returns at once and the actions gathered so far go away with the generator, so
// no partial list gets out.
base::Result<swf::ActionList> generate(const Script& script, std::string_view file_name) {
    CodeGenerator generator(file_name);
    for (const StatementPtr& statement : script.statements)
        TRY(generator.statement(*statement));
    return generator.take();
}

base::Error CodeGenerator::error(SourceLocation at, std::string_view message) const {
    return error_at(m_file_name, at, message);
}

// The target is the end of the list at the time of the call, so call this after the last skipped
// action and before emitting the next.
base::Status CodeGenerator::land(Emitter::PendingBranch branch, SourceLocation at) {
    if (m_emitter.land(branch) == Emitter::Landing::TooFar)
        return error(at, "branch too long: the code it skips passes 32767 bytes");
    return {};
}

base::Status CodeGenerator::statement(const Statement& statement) {
    if (auto* s = std::get_if<ast::ExpressionStatement>(&statement.node)) {
        // `f(1);` leaves a result that no action reads, so it is popped; `stop();` leaves none,
        // and a Pop there would have nothing of its own to take.
        if (TRY(expression(*s->expression)) == Produces::Value)
            m_emitter.emit(ActionCode::Pop);
        return {};
    }
    if (auto* s = std::get_if<ast::Assignment>(&statement.node))
        return assignment(*s);
    if (auto* s = std::get_if<ast::If>(&statement.node))
        return if_statement(*s, statement.location);
    if (auto* s = std::get_if<ast::Block>(&statement.node)) {
        for (const StatementPtr& inner : s->statements)
            TRY(this->statement(*inner));
        return {};
    }
    VERIFY(std::holds_alternative<ast::Empty>(statement.node));
    return {};
}

base::Status CodeGenerator::assignment(const ast::Assignment& assignment) {
    const Expression& target = *assignment.target;
    if (auto* name = std::get_if<ast::Name>(&target.node)) {
        // SetProperty pops the value, then the index, then the target, so they are pushed the
        // other way round: `_alpha = 50` pushes the target, 6 and 50.
        if (auto index = property_index(name->name)) {
            m_emitter.push_string("");
            m_emitter.push_integer(*index);
            TRY(value(*assignment.value));
            m_emitter.emit(ActionCode::SetProperty);
        } else {
            m_emitter.push_string(name->name);
            TRY(value(*assignment.value));
            m_emitter.emit(ActionCode::SetVariable);
        }
        return {};
    }
    auto* member = std::get_if<ast::Member>(&target.node);
    VERIFY(member != nullptr); // the parser only lets names and members be assigned
    TRY(value(*member->object));
    m_emitter.push_string(member->name);
    TRY(value(*assignment.value));
    m_emitter.emit(ActionCode::SetMember);
    return {};
}

base::Status CodeGenerator::if_statement(const ast::If& branch, SourceLocation at) {
    TRY(value(*branch.condition));
    // If jumps when the value it pops is true, but the then branch must be skipped when the
    // condition is false.
    m_emitter.emit(ActionCode::Not);
    const auto to_else = m_emitter.branch(ActionCode::If);
    TRY(statement(*branch.then_branch));
    if (!branch.else_branch)
        return land(to_else, at);
    // The Jump has to be in the list before to_else lands. Landed earlier, a false condition would
    // arrive at the Jump and skip the else branch as well.
    const auto to_end = m_emitter.branch(ActionCode::Jump);
    TRY(land(to_else, at));
    TRY(statement(*branch.else_branch));
    return land(to_end, at);
}

// This is where `x = stop()` fails: the call compiles, but leaves nothing to assign.
base::Status CodeGenerator::value(const Expression& expression) {
    if (TRY(this->expression(expression)) == Produces::Nothing)
        return error(expression.location, "this call gives no value to use");
    return {};
}

base::Result<Produces> CodeGenerator::expression(const Expression& expression) {
    const SourceLocation at = expression.location;
    if (auto* e = std::get_if<ast::Number>(&expression.node)) {
        m_emitter.push_number(e->value);
    } else if (auto* e = std::get_if<ast::String>(&expression.node)) {
        m_emitter.push_string(e->value);
    } else if (auto* e = std::get_if<ast::Boolean>(&expression.node)) {
        m_emitter.push_boolean(e->value);
    } else if (auto* e = std::get_if<ast::Name>(&expression.node)) {
        if (auto index = property_index(e->name)) {
            m_emitter.push_string("");
            m_emitter.push_integer(*index);
            m_emitter.emit(ActionCode::GetProperty);
        } else {
            m_emitter.push_string(e->name);
            m_emitter.emit(ActionCode::GetVariable);
        }
    } else if (std::holds_alternative<ast::This>(expression.node)) {
        m_emitter.push_string("this");
        m_emitter.emit(ActionCode::GetVariable);
    } else if (auto* e = std::get_if<ast::Member>(&expression.node)) {
        TRY(value(*e->object));
        m_emitter.push_string(e->name);
        m_emitter.emit(ActionCode::GetMember);
    } else if (auto* e = std::get_if<ast::Call>(&expression.node)) {
        // A call is the one expression that may leave nothing, so its own answer is returned
        // instead of the Value below.
        return call(*e, at);
    } else if (auto* e = std::get_if<ast::Unary>(&expression.node)) {
        if (e->op == ast::UnaryOperator::Not) {
            TRY(value(*e->operand));
            m_emitter.emit(ActionCode::Not);
        } else {
            // Negation is subtraction from zero: for operand 5 the stack holds 0, then 5, and
            // Subtract leaves -5.
            m_emitter.push_integer(0);
            TRY(value(*e->operand));
            m_emitter.emit(ActionCode::Subtract);
        }
    } else {
        auto* binary_node = std::get_if<ast::Binary>(&expression.node);
        VERIFY(binary_node != nullptr);
        TRY(binary(*binary_node, at));
    }
    return Produces::Value;
}

base::Status CodeGenerator::binary(const ast::Binary& binary, SourceLocation at) {
    if (binary.op == ast::BinaryOperator::And || binary.op == ast::BinaryOperator::Or)
        return logical(binary, at);
    TRY(value(*binary.left));
    TRY(value(*binary.right));
    const Arithmetic a = arithmetic(binary.op);
    m_emitter.emit(a.code);
    if (a.negate)
        m_emitter.emit(ActionCode::Not);
    return {};
}

// Short-circuit: the left value stays as the result when it decides the
// outcome; otherwise it is dropped and the right value takes its place.
base::Status CodeGenerator::logical(const ast::Binary& binary, SourceLocation at) {
    TRY(value(*binary.left));
    // If consumes the copy, so the left value itself survives the test. For `a && b` with a false,
    // Not makes the copy true, the jump is taken and a remains as the result; with a true,
    // execution falls through, Pop drops a and b is computed. `||` omits the Not, so a true left
    // value is the one that jumps.
    m_emitter.emit(ActionCode::PushDuplicate);
    if (binary.op == ast::BinaryOperator::And)
        m_emitter.emit(ActionCode::Not);
    const auto to_end = m_emitter.branch(ActionCode::If);
    m_emitter.emit(ActionCode::Pop);
    TRY(value(*binary.right));
    return land(to_end, at);
}

base::Result<Produces> CodeGenerator::call(const ast::Call& call, SourceLocation at) {
    if (auto* name = std::get_if<ast::Name>(&call.callee->node)) {
        // Built-ins go first and match plain names only: `stop()` becomes an action of its own,
        // while `clip.stop()` is an ordinary method call.
        if (auto result = builtin(name->name, call, at))
            return std::move(*result);
    }
    // Arguments are pushed last to first so that the first ends up on top: `f(1, 2)` pushes 2, 1,
    // the count 2 and then "f". They are therefore also evaluated from right to left.
    for (auto it = call.arguments.rbegin(); it != call.arguments.rend(); ++it)
        TRY(value(**it));
    m_emitter.push_integer(static_cast<int32_t>(call.arguments.size()));
    if (auto* name = std::get_if<ast::Name>(&call.callee->node)) {
        m_emitter.push_string(name->name);
        m_emitter.emit(ActionCode::CallFunction);
        return Produces::Value;
    }
    auto* method = std::get_if<ast::Member>(&call.callee->node);
    VERIFY(method != nullptr); // the parser only lets names and members be called
    // The object goes above the arguments and the count, so it is evaluated after the arguments.
    TRY(value(*method->object));
    m_emitter.push_string(method->name);
    m_emitter.emit(ActionCode::CallMethod);
    return Produces::Value;
}

} // namespace script
