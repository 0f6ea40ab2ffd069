#pragma once

// Builds the syntax tree of one script from its tokens, by recursive descent.
// Precedence, loosest first: || ; && ; == != ; < > <= >= ; + - ; * / ;
// unary ! - ; member access and calls. Binary operators associate to the left.

#include "base/Result.h"
#include "script/Ast.h"
#include "script/Token.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace script {

// Deeper nesting than this (of expressions or of statements) is refused, so
// that neither the parser nor the code generator can run out of stack.
constexpr uint32_t kMaxNesting = 200;

// `tokens` ends with an End token, as lex() returns them.
base::Result<Script> parse(std::span<const Token> tokens, std::string_view file_name);

} // namespace script
