#pragma once

// Code generation: the syntax tree to action records, by the fixed rules the
// player's interpreter expects (which action sequence each construct
// becomes). Built-in global functions are in Builtins.cpp.

#include "base/Result.h"
#include "script/Ast.h"
#include "script/Emitter.h"
#include "swf/Action.h"

#include <optional>
#include <string_view>

namespace script {

base::Result<swf::ActionList> generate(const Script& script, std::string_view file_name);

// Index of a clip property by its name (`_x` 0 ... `_name` 13), as
// GetProperty and SetProperty take it.
std::optional<int32_t> property_index(std::string_view name);

// Whether an expression left something on the stack. Only built-ins such as
// stop() leave nothing.
enum class Produces { Value, Nothing };

class CodeGenerator {
  public:
    explicit CodeGenerator(std::string_view file_name) : m_file_name(file_name) {}

    base::Status statement(const Statement& statement);
    base::Result<Produces> expression(const Expression& expression);
    // An expression whose value is used: a built-in that gives none is an error.
    base::Status value(const Expression& expression);

    swf::ActionList take() { return m_emitter.take(); }

  private:
    base::Status assignment(const ast::Assignment& assignment);
    base::Status if_statement(const ast::If& branch, SourceLocation at);
    base::Status binary(const ast::Binary& binary, SourceLocation at);
    base::Status logical(const ast::Binary& binary, SourceLocation at);
    base::Result<Produces> call(const ast::Call& call, SourceLocation at);
    base::Status land(Emitter::PendingBranch branch, SourceLocation at);
    base::Error error(SourceLocation at, std::string_view message) const;

    // Builtins.cpp: the global functions that compile to their own actions.
    // Empty when `name` is no built-in.
    std::optional<base::Result<Produces>> builtin(std::string_view name, const ast::Call& call,
                                                  SourceLocation at);
    enum class AfterGoto { Stop, Play };
    base::Status goto_frame(const ast::Call& call, AfterGoto after);
    base::Status start_drag(const ast::Call& call);

    std::string_view m_file_name;
    Emitter m_emitter;
};

} // namespace script
