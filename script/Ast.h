#pragma once

// The syntax tree of one script. Nodes own their children; every node keeps
// the location of its first token for the errors code generation reports.

#include "script/SourceLocation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace script {

struct Expression;
using ExpressionPtr = std::unique_ptr<Expression>;

namespace ast {

struct Number {
    double value = 0;
};
struct String {
    std::string value;
};
struct Boolean {
    bool value = false;
};
struct Name { // a variable, or a property of the running clip (`_x`)
    std::string name;
};
struct This {};
struct Member { // object.name
    ExpressionPtr object;
    std::string name;
};
struct Call { // callee(arguments); the callee is a Name or a Member
    ExpressionPtr callee;
    std::vector<ExpressionPtr> arguments;
};

enum class UnaryOperator : uint8_t { Not, Negate };
struct Unary {
    UnaryOperator op = UnaryOperator::Not;
    ExpressionPtr operand;
};

enum class BinaryOperator : uint8_t {
    Add,
    Subtract,
    Multiply,
    Divide,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Equal,
    NotEqual,
    And,
    Or,
};
struct Binary {
    BinaryOperator op = BinaryOperator::Add;
    ExpressionPtr left;
    ExpressionPtr right;
};

} // namespace ast

struct Expression {
    std::variant<ast::Number, ast::String, ast::Boolean, ast::Name, ast::This, ast::Member,
                 ast::Call, ast::Unary, ast::Binary>
        node;
    SourceLocation location;
    // Height of the subtree (1 for a leaf). The parser caps it, so walking
    // the tree recursively cannot exhaust the stack.
    uint32_t depth = 1;
};

struct Statement;
using StatementPtr = std::unique_ptr<Statement>;

namespace ast {

struct ExpressionStatement {
    ExpressionPtr expression;
};
struct Assignment { // target = value; the target is a Name or a Member
    ExpressionPtr target;
    ExpressionPtr value;
};
struct If {
    ExpressionPtr condition;
    StatementPtr then_branch;
    StatementPtr else_branch; // null without `else`
};
struct Block {
    std::vector<StatementPtr> statements;
};
struct Empty {};

} // namespace ast

struct Statement {
    std::variant<ast::ExpressionStatement, ast::Assignment, ast::If, ast::Block, ast::Empty> node;
    SourceLocation location;
};

// A whole script: its statements in order.
struct Script {
    std::vector<StatementPtr> statements;
};

} // namespace script
