/*
 * Defines the tokens that pass from the lexer to the parser, and the wording error messages use
 * for them. SCRIPT_TOKENS is the single list: it generates the TokenKind enum here and the cases
 * of describe() in the source file, so kinds and descriptions cannot drift apart. A Token pairs a
 * kind with its place in the source and, for some kinds, a text or a number.
 */
#pragma once

// The tokens of the script language. Keywords outside the language the game
// uses are still recognised, so that `while` or `var` is reported as
// unsupported rather than as a puzzling name.

#include "script/SourceLocation.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace script {

// Calls X(name, description) once for each kind. Fixed spellings carry their own single quotes
// inside the description, so messages can join them in directly: "expected ')', found name". A new
// binary operator also needs an entry in the parser's level tables; without one, binary() does not
// take it as an operator.
#define SCRIPT_TOKENS(X)                                                                           \
    X(Number, "number")                                                                            \
    X(String, "string")                                                                            \
    X(Identifier, "name")                                                                          \
    X(KeywordIf, "'if'")                                                                           \
    X(KeywordElse, "'else'")                                                                       \
    X(KeywordTrue, "'true'")                                                                       \
    X(KeywordFalse, "'false'")                                                                     \
    X(KeywordThis, "'this'")                                                                       \
    X(Unsupported, "unsupported keyword")                                                          \
    X(LeftParen, "'('")                                                                            \
    X(RightParen, "')'")                                                                           \
    X(LeftBrace, "'{'")                                                                            \
    X(RightBrace, "'}'")                                                                           \
    X(Semicolon, "';'")                                                                            \
    X(Comma, "','")                                                                                \
    X(Dot, "'.'")                                                                                  \
    X(Assign, "'='")                                                                               \
    X(Plus, "'+'")                                                                                 \
    X(Minus, "'-'")                                                                                \
    X(Star, "'*'")                                                                                 \
    X(Slash, "'/'")                                                                                \
    X(Bang, "'!'")                                                                                 \
    X(Less, "'<'")                                                                                 \
    X(Greater, "'>'")                                                                              \
    X(LessEqual, "'<='")                                                                           \
    X(GreaterEqual, "'>='")                                                                        \
    X(EqualEqual, "'=='")                                                                          \
    X(BangEqual, "'!='")                                                                           \
    X(AndAnd, "'&&'")                                                                              \
    X(OrOr, "'||'")                                                                                \
    X(End, "end of script")

// Values follow the order of the list, from Number at 0 to End at 30, so inserting a kind
// renumbers the ones after it.
enum class TokenKind : uint8_t {
// Only the name is used in this expansion; the description is dropped.
#define SCRIPT_TOKEN_ENUM(name, description) name,
    SCRIPT_TOKENS(SCRIPT_TOKEN_ENUM)
#undef SCRIPT_TOKEN_ENUM
};

// How a token kind reads in an error message: "')'", "name", "end of script".
std::string_view describe(TokenKind kind);

// Which fields mean something depends on `kind`; the parser looks at the kind before it reads
// `text` or `number`.
struct Token {
    TokenKind kind = TokenKind::End;
    // Identifier and Unsupported: the word; String: the decoded bytes.
    std::string text;
    // Stays 0 for kinds that do not set it, so a 0 here does not show that the token is a number.
    double number = 0; // Number
    SourceLocation location;
};

// "'foo'" for names and keywords, "string" / "number" for literals, else the
// kind's description.
std::string describe(const Token& token);

} // namespace script
