/*
 * Words tokens for error messages, from cases generated out of SCRIPT_TOKENS, so that a new kind
 * there needs no edit here.
 */
#include "script/Token.h"

namespace script {

std::string_view describe(TokenKind kind) {
    switch (kind) {
#define SCRIPT_TOKEN_DESCRIBE(name, description)                                                   \
    case TokenKind::name:                                                                          \
        return description;
        SCRIPT_TOKENS(SCRIPT_TOKEN_DESCRIBE)
#undef SCRIPT_TOKEN_DESCRIBE
    }
    // Reached only by a value outside the enum.
    return "token";
}

std::string describe(const Token& token) {
    // These two show the word itself.
    if (token.kind == TokenKind::Identifier || token.kind == TokenKind::Unsupported)
        return "'" + token.text + "'";
    return std::string(describe(token.kind));
}

} // namespace script
