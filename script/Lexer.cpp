/*
 * Splits script source into tokens in a single forward pass. run() alternates between skipping
 * blanks and comments and reading one token, whose first character decides whether it is a number,
 * string, word or punctuator. One location serves as both the read position and the source of
 * error positions, so characters are consumed through advance() to keep offset, line and column in
 * step. The first error ends the pass, and no tokens are returned with it.
 */
#include "script/Lexer.h"

#include "base/Utf8.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace script {
namespace {

// These range tests are false for the bytes of non-ASCII characters, so a letter such as é is
// accepted in strings and comments but not in names.
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_word_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool is_word_char(char c) {
    return is_word_start(c) || is_digit(c);
}

// A word listed here gets this kind instead of Identifier. Unsupported words are not errors at
// this stage; they go out as tokens for the caller to deal with.
struct Keyword {
    std::string_view word;
    TokenKind kind;
};

// Words of the wider language that this compiler does not take; naming them
// gives a clearer error than treating them as variables.
constexpr std::array kKeywords = {
    Keyword{"if", TokenKind::KeywordIf},           Keyword{"else", TokenKind::KeywordElse},
    Keyword{"true", TokenKind::KeywordTrue},       Keyword{"false", TokenKind::KeywordFalse},
    Keyword{"this", TokenKind::KeywordThis},       Keyword{"var", TokenKind::Unsupported},
    Keyword{"function", TokenKind::Unsupported},   Keyword{"while", TokenKind::Unsupported},
    Keyword{"for", TokenKind::Unsupported},        Keyword{"do", TokenKind::Unsupported},
    Keyword{"return", TokenKind::Unsupported},     Keyword{"new", TokenKind::Unsupported},
    Keyword{"delete", TokenKind::Unsupported},     Keyword{"typeof", TokenKind::Unsupported},
    Keyword{"switch", TokenKind::Unsupported},     Keyword{"case", TokenKind::Unsupported},
    Keyword{"break", TokenKind::Unsupported},      Keyword{"continue", TokenKind::Unsupported},
    Keyword{"with", TokenKind::Unsupported},       Keyword{"in", TokenKind::Unsupported},
    Keyword{"instanceof", TokenKind::Unsupported},
};

struct Punctuator {
    std::string_view text;
    TokenKind kind;
};

// Two-character punctuators first, so "<=" is not read as "<" then "=".
constexpr std::array kPunctuators = {
    Punctuator{"<=", TokenKind::LessEqual},  Punctuator{">=", TokenKind::GreaterEqual},
    Punctuator{"==", TokenKind::EqualEqual}, Punctuator{"!=", TokenKind::BangEqual},
    Punctuator{"&&", TokenKind::AndAnd},     Punctuator{"||", TokenKind::OrOr},
    Punctuator{"(", TokenKind::LeftParen},   Punctuator{")", TokenKind::RightParen},
    Punctuator{"{", TokenKind::LeftBrace},   Punctuator{"}", TokenKind::RightBrace},
    Punctuator{";", TokenKind::Semicolon},   Punctuator{",", TokenKind::Comma},
    Punctuator{".", TokenKind::Dot},         Punctuator{"=", TokenKind::Assign},
    Punctuator{"+", TokenKind::Plus},        Punctuator{"-", TokenKind::Minus},
    Punctuator{"*", TokenKind::Star},        Punctuator{"/", TokenKind::Slash},
    Punctuator{"!", TokenKind::Bang},        Punctuator{"<", TokenKind::Less},
    Punctuator{">", TokenKind::Greater},
};

// Keeps views of the source and file name, so both must outlive the run.
class Lexer {
  public:
    Lexer(std::string_view source, std::string_view file_name)
        : m_source(source), m_file_name(file_name) {}

    // The End token is stored too, so the list is never empty and an empty source gives just that
    // one token.
    base::Result<std::vector<Token>> run() {
        std::vector<Token> tokens;
        for (;;) {
            TRY(skip_space_and_comments());
            Token token = TRY(next());
            const bool end = token.kind == TokenKind::End;
            tokens.push_back(std::move(token));
            if (end)
                return tokens;
        }
    }

  private:
    bool at_end(std::size_t ahead = 0) const {
        return m_location.offset + ahead >= m_source.size();
    }
    // Gives a zero character past the end, so lookahead needs no bounds check. A zero byte in the
    // source looks the same; where the difference matters, at_end() decides.
    char peek(std::size_t ahead = 0) const {
        return at_end(ahead) ? '\0' : m_source[m_location.offset + ahead];
    }
    // Columns count characters: only the first byte of a UTF-8 sequence
    // moves the column on.
    void advance() {
        // Does not check for the end, so callers must know a character is left. The offset moves
        // by bytes: the two bytes of é add 2 to it but 1 to the column.
        const auto byte = static_cast<unsigned char>(m_source[m_location.offset++]);
        if (byte == '\n') {
            ++m_location.line;
            m_location.column = 1;
        } else if (!base::is_continuation_byte(static_cast<char>(byte))) {
            ++m_location.column;
        }
    }
    base::Error error(SourceLocation at, std::string_view message) const {
        return error_at(m_file_name, at, message);
    }

    base::Status skip_space_and_comments() {
        while (!at_end()) {
            const char c = peek();
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                advance();
            } else if (c == '/' && peek(1) == '/') {
                while (!at_end() && peek() != '\n')
                    advance();
            } else if (c == '/' && peek(1) == '*') {
                // Kept so that an unterminated comment is reported where it opens and not at the
                // end of the source.
                const SourceLocation start = m_location;
                advance();
                advance();
                while (!(peek() == '*' && peek(1) == '/')) {
                    if (at_end())
                        return error(start, "unterminated comment");
                    advance();
                }
                advance();
                advance();
            } else {
                break;
            }
        }
        return {};
    }

    base::Result<Token> next() {
        Token token;
        token.location = m_location;
        // The token returned here is untouched, so a new Token has to be of kind End: run() stops
        // at no other kind.
        if (at_end())
            return token;
        const char c = peek();
        // `.5` is a number, while a dot without a digit after it goes on to the punctuators.
        if (is_digit(c) || (c == '.' && is_digit(peek(1))))
            return number(std::move(token));
        if (c == '"' || c == '\'')
            return string(std::move(token));
        if (is_word_start(c))
            return word(std::move(token));
        // substr() shortens at the end of the source, so a two-character entry cannot read past
        // it. A lone `&` or `|` matches no entry and is an error.
        for (const Punctuator& p : kPunctuators) {
            if (m_source.substr(m_location.offset, p.text.size()) == p.text) {
                for (std::size_t i = 0; i < p.text.size(); ++i)
                    advance();
                token.kind = p.kind;
                return token;
            }
        }
        return error(token.location, unexpected_character(c));
    }

    static std::string unexpected_character(char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F)
            return std::string("unexpected character '") + c + "'";
        // Blanks, control characters and non-ASCII bytes would not print usefully alone, so they
        // are shown in hex, for example 0xC3.
        std::array<char, 8> hex{};
        std::snprintf(hex.data(), hex.size(), "0x%02X", byte);
        return std::string("unexpected character (byte ") + hex.data() + ")";
    }

    base::Result<Token> number(Token token) {
        const std::size_t start = m_location.offset;
        while (is_digit(peek()))
            advance();
        // In `1.` the dot is not taken, and the check after the exponent then rejects the number.
        if (peek() == '.' && is_digit(peek(1))) {
            advance();
            while (is_digit(peek()))
                advance();
        }
        if ((peek() == 'e' || peek() == 'E') &&
            (is_digit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && is_digit(peek(2))))) {
            // The first step passes the `e`, the second the sign or first digit; the loop takes
            // the remaining digits, which may be none, as in `1e5`.
            advance();
            advance();
            while (is_digit(peek()))
                advance();
        }
        // Without this, `12abc` would split into a number and a name, and `1.2.3` into two
        // numbers.
        if (is_word_char(peek()) || peek() == '.')
            return error(token.location, "malformed number");
        const char* first = m_source.data() + start;
        const char* last = m_source.data() + m_location.offset;
        const auto [end, status] = std::from_chars(first, last, token.number);
        if (status == std::errc::result_out_of_range)
            return error(token.location, "number out of range");
        // The scan above lets through only forms that from_chars reads to the last character.
        VERIFY(status == std::errc() && end == last);
        token.kind = TokenKind::Number;
        return token;
    }

    base::Result<Token> string(Token token) {
        const char quote = peek();
        advance();
        for (;;) {
            if (at_end() || peek() == '\n')
                return error(token.location, "unterminated string");
            const char c = peek();
            if (c == quote) {
                advance();
                break;
            }
            // The end was ruled out above, so this is a real zero byte in the source.
            if (c == '\0')
                return error(m_location, "strings cannot hold a zero byte");
            if (c != '\\') {
                token.text += c;
                advance();
                continue;
            }
            // Marks the backslash, so that an unknown escape is reported there and not at the
            // start of the string.
            const SourceLocation escape = m_location;
            advance();
            switch (peek()) {
            case '"':
                token.text += '"';
                break;
            case '\'':
                token.text += '\'';
                break;
            case '\\':
                token.text += '\\';
                break;
            case 'n':
                token.text += '\n';
                break;
            case 'r':
                token.text += '\r';
                break;
            case 't':
                token.text += '\t';
                break;
            default:
                // A backslash as the last character of the source or line also lands here, and
                // counts as an unterminated string.
                if (at_end() || peek() == '\n')
                    return error(token.location, "unterminated string");
                return error(escape, "unknown escape sequence");
            }
            advance();
        }
        // Checked on the whole text, since bytes are copied one at a time and a single one may be
        // only part of a character.
        if (!base::is_valid_utf8(token.text))
            return error(token.location, "string is not valid UTF-8 text");
        // The limit applies to the text after escapes are resolved, so `\n` counts as one byte.
        if (token.text.size() > kMaxStringBytes)
            return error(token.location, "string is too long");
        token.kind = TokenKind::String;
        return token;
    }

    base::Result<Token> word(Token token) {
        const std::size_t start = m_location.offset;
        while (is_word_char(peek()))
            advance();
        token.text = std::string(m_source.substr(start, m_location.offset - start));
        if (token.text.size() > kMaxStringBytes)
            return error(token.location, "name is too long");
        token.kind = TokenKind::Identifier;
        // The comparison is exact: `if` is a keyword, `If` and `iffy` stay identifiers.
        for (const Keyword& k : kKeywords) {
            if (k.word == token.text)
                token.kind = k.kind;
        }
        return token;
    }

    std::string_view m_source;
    std::string_view m_file_name;
    SourceLocation m_location;
};

} // namespace

base::Result<std::vector<Token>> lex(std::string_view source, std::string_view file_name) {
    return Lexer(source, file_name).run();
}

} // namespace script
