/*
 * Runs the lexer, parser and code generator in turn; the first failure ends the compilation and is
 * returned.
 */
#include "script/Compile.h"

#include "script/CodeGen.h"
#include "script/Lexer.h"
#include "script/Parser.h"

namespace script {

base::Result<swf::ActionList> compile(std::string_view source, std::string_view file_name) {
    const std::vector<Token> tokens = TRY(lex(source, file_name));
    const Script tree = TRY(parse(tokens, file_name));
    return generate(tree, file_name);
}

} // namespace script
