// Tokens: literal values, the bytes strings carry, and where tokens start.

#include "script/Lexer.h"

#include <gtest/gtest.h>

namespace {

using script::TokenKind;

// Runs script::lex over short sources and compares the tokens it returns: kind, value, and the
// place where each starts. The tests go through this helper, except the length test, which needs
// the error itself. The list ends with an End token, so a source with one literal gives two
// tokens, and the tests check the size before they index into it.
std::vector<script::Token> tokens_of(std::string_view source) {
    auto result = script::lex(source, "lex.as");
    // An EXPECT, because ASSERT returns without a value and does not compile in a function that
    // returns one. On an error the empty list then fails the caller's size check.
    EXPECT_FALSE(result.is_error()) << result.error().reason;
    return result.is_error() ? std::vector<script::Token>{} : result.value();
}

TEST(ScriptLexer, NumberLiteralsReadTheirValues) {
    const std::pair<const char*, double> cases[] = {
        {"0", 0},      {"480", 480},     {"1.8", 1.8}, {".5", 0.5},
        {"1e3", 1000}, {"2.5E-1", 0.25}, {"007", 7},
    };
    for (const auto& [text, value] : cases) {
        auto tokens = tokens_of(text);
        ASSERT_EQ(tokens.size(), 2u) << text;
        EXPECT_EQ(tokens[0].kind, TokenKind::Number) << text;
        // Exact comparison of doubles, so the lexer must give the same nearest value for 1.8 as
        // the C++ compiler does.
        EXPECT_EQ(tokens[0].number, value) << text;
    }
}

TEST(ScriptLexer, StringsDecodeEscapesAndKeepUtf8BytesExactly) {
    // Raw literals pass the backslashes on to the lexer: "line\nnext" reaches it as a backslash
    // and an n, and must come out as one line break. The last row has characters of three and four
    // bytes.
    const std::pair<const char*, std::string> cases[] = {
        {R"("a\"b")", "a\"b"},
        {R"('a\'b')", "a'b"},
        {R"("back\\slash")", "back\\slash"},
        {R"("line\nnext\ttab")", "line\nnext\ttab"},
        {R"('say "hi"')", "say \"hi\""},
        {R"("")", ""},
        {"\"хреново с меткостью\"",
         "\xd1\x85\xd1\x80\xd0\xb5\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xbe \xd1\x81 "
         "\xd0\xbc\xd0\xb5\xd1\x82\xd0\xba\xd0\xbe\xd1\x81\xd1\x82\xd1\x8c\xd1\x8e"},
        {"\"нормально, чувак...\"", "нормально, чувак..."},
        {"'€𝄞'", "\xe2\x82\xac\xf0\x9d\x84\x9e"},
    };
    for (const auto& [text, value] : cases) {
        auto tokens = tokens_of(text);
        ASSERT_EQ(tokens.size(), 2u) << text;
        EXPECT_EQ(tokens[0].kind, TokenKind::String) << text;
        EXPECT_EQ(tokens[0].text, value) << text;
    }
}

TEST(ScriptLexer, TokensKnowTheirLineColumnAndOffset) {
    auto tokens = tokens_of("k = \"отлично\" <= 2;\n  // comment\n\t/* a\nb */ _root.p1");
    struct Expected {
        TokenKind kind;
        std::size_t offset;
        uint32_t line, column;
    };
    const Expected expected[] = {
        {TokenKind::Identifier, 0, 1, 1},   {TokenKind::Assign, 2, 1, 3},
        {TokenKind::String, 4, 1, 5},       {TokenKind::LessEqual, 21, 1, 15},
        {TokenKind::Number, 24, 1, 18},     {TokenKind::Semicolon, 25, 1, 19},
        {TokenKind::Identifier, 51, 4, 6},  {TokenKind::Dot, 56, 4, 11},
        {TokenKind::Identifier, 57, 4, 12}, {TokenKind::End, 59, 4, 14},
    };
    // Stops here on a wrong count, since the loop indexes both lists with the same i.
    ASSERT_EQ(tokens.size(), std::size(expected));
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tokens[i].kind, expected[i].kind);
        EXPECT_EQ(tokens[i].location.offset, expected[i].offset);
        EXPECT_EQ(tokens[i].location.line, expected[i].line);
        EXPECT_EQ(tokens[i].location.column, expected[i].column);
    }
}

TEST(ScriptLexer, OperatorsTakeTheLongestMatch) {
    std::vector<TokenKind> kinds;
    // The single-letter names only keep the operators apart and are dropped.
    for (const auto& t : tokens_of("a<=b>=c==d!=e&&f||g<h>i=!j"))
        if (t.kind != TokenKind::Identifier)
            kinds.push_back(t.kind);
    // In i=!j the two characters form no operator together, so they come out as Assign and then
    // Bang.
    const std::vector<TokenKind> expected = {
        TokenKind::LessEqual, TokenKind::GreaterEqual, TokenKind::EqualEqual, TokenKind::BangEqual,
        TokenKind::AndAnd,    TokenKind::OrOr,         TokenKind::Less,       TokenKind::Greater,
        TokenKind::Assign,    TokenKind::Bang,         TokenKind::End,
    };
    EXPECT_EQ(kinds, expected);
}

TEST(ScriptLexer, KeywordsAreNotNames) {
    auto tokens = tokens_of("if else true false this iffy while");
    // Seven words and the End token.
    ASSERT_EQ(tokens.size(), 8u);
    EXPECT_EQ(tokens[0].kind, TokenKind::KeywordIf);
    EXPECT_EQ(tokens[1].kind, TokenKind::KeywordElse);
    EXPECT_EQ(tokens[2].kind, TokenKind::KeywordTrue);
    EXPECT_EQ(tokens[3].kind, TokenKind::KeywordFalse);
    EXPECT_EQ(tokens[4].kind, TokenKind::KeywordThis);
    // A keyword must match the whole word, so iffy stays a name although it starts with if.
    EXPECT_EQ(tokens[5].kind, TokenKind::Identifier);
    EXPECT_EQ(tokens[5].text, "iffy");
    // A reserved word the language lacks has its own kind, so it cannot pass as a variable name.
    EXPECT_EQ(tokens[6].kind, TokenKind::Unsupported);
}

TEST(ScriptLexer, OverlongStringsAreRefused) {
    // The limit counts the bytes between the quotes: this source is two bytes longer than
    // kMaxStringBytes and still passes.
    const std::string fits = "'" + std::string(script::kMaxStringBytes, 'a') + "'";
    EXPECT_FALSE(script::lex(fits, "s.as").is_error());
    auto result =
        script::lex("x = '" + std::string(script::kMaxStringBytes + 1, 'a') + "';", "s.as");
    ASSERT_TRUE(result.is_error());
    // Reported at the opening quote, offset 4, not at the byte that goes over the limit.
    EXPECT_EQ(result.error().reason, "s.as:1:5: string is too long");
}

} // namespace
