/*
 * Turns a script's token list into a tree of statements, stopping at the first error. run() reads
 * statements up to the End token; statement() handles blocks and branches itself and hands the
 * rest to expression(), which goes down the operator levels through binary() to unary(), postfix()
 * and primary(). Expression nodes are built by make(), which also measures their height. The
 * methods share one read position, m_index, which only moves forward, and one depth counter,
 * m_nesting, which statement() and unary() raise while they run.
 */
#include "script/Parser.h"

#include <algorithm>
#include <utility>

namespace script {
namespace {

using ast::BinaryOperator;

// One operator of a level; an array of these makes up the level.
struct BinaryLevel {
    TokenKind token;
    BinaryOperator op;
};

// Each level lists its operators; levels run from loosest to tightest.
constexpr BinaryLevel kOr[] = {{TokenKind::OrOr, BinaryOperator::Or}};
constexpr BinaryLevel kAnd[] = {{TokenKind::AndAnd, BinaryOperator::And}};
constexpr BinaryLevel kEquality[] = {{TokenKind::EqualEqual, BinaryOperator::Equal},
                                     {TokenKind::BangEqual, BinaryOperator::NotEqual}};
constexpr BinaryLevel kRelational[] = {{TokenKind::Less, BinaryOperator::Less},
                                       {TokenKind::Greater, BinaryOperator::Greater},
                                       {TokenKind::LessEqual, BinaryOperator::LessEqual},
                                       {TokenKind::GreaterEqual, BinaryOperator::GreaterEqual}};
constexpr BinaryLevel kAdditive[] = {{TokenKind::Plus, BinaryOperator::Add},
                                     {TokenKind::Minus, BinaryOperator::Subtract}};
constexpr BinaryLevel kMultiplicative[] = {{TokenKind::Star, BinaryOperator::Multiply},
                                           {TokenKind::Slash, BinaryOperator::Divide}};
// The position in this array is the level number binary() works with: || is level 0, * and / are
// level 5. Reordering the entries changes precedence.
constexpr std::span<const BinaryLevel> kLevels[] = {kOr,         kAnd,      kEquality,
                                                    kRelational, kAdditive, kMultiplicative};
constexpr std::size_t kLevelCount = std::size(kLevels);

class Parser {
  public:
    Parser(std::span<const Token> tokens, std::string_view file_name)
        : m_tokens(tokens), m_file_name(file_name) {
        // peek() and advance() stop at the last token, so an empty list would leave them nothing
        // to return, and a list ending in ';' instead of End would keep run() adding empty
        // statements without end.
        VERIFY(!m_tokens.empty() && m_tokens.back().kind == TokenKind::End);
    }

    base::Result<Script> run() {
        Script script;
        // A statement that succeeds has consumed at least one token, so this loop ends.
        while (peek().kind != TokenKind::End)
            script.statements.push_back(TRY(statement()));
        return script;
    }

  private:
    const Token& peek(std::size_t ahead = 0) const {
        // Looking past the end gives the last token, End, so callers need no bounds check.
        return m_tokens[std::min(m_index + ahead, m_tokens.size() - 1)];
    }
    const Token& advance() {
        const Token& token = peek();
        // The position stays on End once it gets there, however often advance() is called.
        if (m_index + 1 < m_tokens.size())
            ++m_index;
        // The reference points into m_tokens, so it stays usable after the position has moved on.
        return token;
    }
    bool match(TokenKind kind) {
        if (peek().kind != kind)
            return false;
        advance();
        return true;
    }
    base::Error error(SourceLocation at, std::string_view message) const {
        return error_at(m_file_name, at, message);
    }
    base::Error unexpected(const Token& token) const {
        if (token.kind == TokenKind::Unsupported)
            return error(token.location, describe(token) + " is not supported");
        return error(token.location, "unexpected " + describe(token));
    }
    base::Status expect(TokenKind kind) {
        if (match(kind))
            return {};
        // An unsupported keyword is reported as such, since that says more than what was expected
        // in its place.
        if (peek().kind == TokenKind::Unsupported)
            return unexpected(peek());
        return error(peek().location,
                     "expected " + std::string(describe(kind)) + ", found " + describe(peek()));
    }

    // Counts recursion so that deeply nested input is an error, not a crash.
    class NestingGuard {
      public:
        // The depth is raised before too_deep() tests it, so 200 levels pass and the 201st is
        // refused. The destructor lowers it again on every way out, early error returns included.
        explicit NestingGuard(uint32_t& depth) : m_depth(depth) { ++m_depth; }
        ~NestingGuard() { --m_depth; }
        // A copy would lower the depth a second time when destroyed.
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;
        bool too_deep() const { return m_depth > kMaxNesting; }

      private:
        uint32_t& m_depth;
    };

    base::Result<StatementPtr> statement() {
        // Statements and expressions count on the same m_nesting: in a top-level `((x));` the
        // statement is depth 1, the two parentheses 2 and 3, and x is 4.
        NestingGuard guard(m_nesting);
        const Token& first = peek();
        if (guard.too_deep())
            return error(first.location, "statements nested too deeply");
        auto result = std::make_unique<Statement>();
        result->location = first.location;
        switch (first.kind) {
        case TokenKind::Semicolon:
            advance();
            result->node = ast::Empty{};
            return result;
        case TokenKind::LeftBrace: {
            advance();
            ast::Block block;
            while (peek().kind != TokenKind::RightBrace) {
                // Names the missing brace; without this test statement() would fail on End with
                // "unexpected end of script".
                if (peek().kind == TokenKind::End)
                    return error(peek().location, "expected '}', found end of script");
                block.statements.push_back(TRY(statement()));
            }
            advance();
            result->node = std::move(block);
            return result;
        }
        case TokenKind::KeywordIf: {
            advance();
            ast::If branch;
            TRY(expect(TokenKind::LeftParen));
            branch.condition = TRY(expression());
            TRY(expect(TokenKind::RightParen));
            branch.then_branch = TRY(statement());
            // The innermost open `if` sees the `else` first, so in `if (a) if (b) x; else y;` the
            // `else` belongs to `if (b)`.
            if (match(TokenKind::KeywordElse))
                branch.else_branch = TRY(statement());
            result->node = std::move(branch);
            return result;
        }
        // A '}' gets here when no block is open, or where a branch should start, as in `if (a) }`.
        case TokenKind::KeywordElse:
        case TokenKind::RightBrace:
        case TokenKind::Unsupported:
            return unexpected(first);
        default:
            break;
        }
        ExpressionPtr expr = TRY(expression());
        if (peek().kind == TokenKind::Assign) {
            // The target is parsed as an ordinary expression and checked once '=' shows up. `(a) =
            // 1` passes, because primary() adds no node for parentheses; `a + b = 1` is refused at
            // the location of `a`.
            if (!std::holds_alternative<ast::Name>(expr->node) &&
                !std::holds_alternative<ast::Member>(expr->node))
                return error(expr->location, "cannot assign to this expression");
            advance();
            // Assignment is a statement and not an operator, so `a = b = c` fails at the second
            // '='.
            ExpressionPtr value = TRY(expression());
            result->node = ast::Assignment{std::move(expr), std::move(value)};
        } else {
            result->node = ast::ExpressionStatement{std::move(expr)};
        }
        TRY(end_of_statement());
        return result;
    }

    // Statements end with ';', which may be left out before '}' and at the end.
    base::Status end_of_statement() {
        if (match(TokenKind::Semicolon))
            return {};
        // The '}' is left unread, because the loop of the enclosing block looks for it.
        if (peek().kind == TokenKind::RightBrace || peek().kind == TokenKind::End)
            return {};
        if (peek().kind == TokenKind::Unsupported)
            return unexpected(peek());
        return error(peek().location, "expected ';', found " + describe(peek()));
    }

    base::Result<ExpressionPtr> expression() { return binary(0); }

    base::Result<ExpressionPtr> binary(std::size_t level) {
        if (level == kLevelCount)
            return unary();
        // Operands come from the next tighter level, so `a + b * c` reads `b * c` as the right
        // side of '+'. Folding each result into `left` makes `a - b - c` mean `(a - b) - c`.
        ExpressionPtr left = TRY(binary(level + 1));
        for (;;) {
            const auto& operators = kLevels[level];
            const auto found =
                std::find_if(operators.begin(), operators.end(),
                             [&](const BinaryLevel& l) { return l.token == peek().kind; });
            if (found == operators.end())
                return left;
            const SourceLocation operator_at = advance().location;
            ExpressionPtr right = TRY(binary(level + 1));
            // Read before `left` is moved from, which leaves it null. The new node takes the place
            // of its leftmost operand.
            const SourceLocation at = left->location;
            left = TRY(
                make(ast::Binary{found->op, std::move(left), std::move(right)}, at, operator_at));
        }
    }

    base::Result<ExpressionPtr> unary() {
        // Each parenthesis, call argument and repeated unary operator recurses through here, so
        // this one guard bounds all recursion in expressions.
        NestingGuard guard(m_nesting);
        const Token& first = peek();
        if (guard.too_deep())
            return error(first.location, "expression nested too deeply");
        if (first.kind == TokenKind::Bang || first.kind == TokenKind::Minus) {
            advance();
            const auto op = first.kind == TokenKind::Bang ? ast::UnaryOperator::Not
                                                          : ast::UnaryOperator::Negate;
            // The operand goes on to postfix(), so `-a.b` negates the member. `-5` becomes a
            // Negate node over the number 5.
            ExpressionPtr operand = TRY(unary());
            return make(ast::Unary{op, std::move(operand)}, first.location);
        }
        return postfix();
    }

    // Each turn wraps what was read so far: `a.b(c).d` grows from a name to a member, a call and
    // again a member.
    base::Result<ExpressionPtr> postfix() {
        ExpressionPtr expr = TRY(primary());
        for (;;) {
            if (peek().kind == TokenKind::Dot) {
                const SourceLocation dot_at = advance().location;
                if (peek().kind != TokenKind::Identifier)
                    return error(peek().location,
                                 "expected a name after '.', found " + describe(peek()));
                std::string name = advance().text;
                const SourceLocation at = expr->location;
                expr = TRY(make(ast::Member{std::move(expr), std::move(name)}, at, dot_at));
            } else if (peek().kind == TokenKind::LeftParen) {
                const SourceLocation paren_at = peek().location;
                // A call's result cannot be called in turn: `f()()` is refused at the second '('.
                if (!std::holds_alternative<ast::Name>(expr->node) &&
                    !std::holds_alternative<ast::Member>(expr->node))
                    return error(peek().location, "only named functions and methods can be called");
                advance();
                ast::Call call{std::move(expr), {}};
                if (!match(TokenKind::RightParen)) {
                    // An expression must follow each comma, so `f(a,)` fails with "unexpected
                    // ')'".
                    do {
                        call.arguments.push_back(TRY(expression()));
                    } while (match(TokenKind::Comma));
                    TRY(expect(TokenKind::RightParen));
                }
                const SourceLocation at = call.callee->location;
                expr = TRY(make(std::move(call), at, paren_at));
            } else {
                return expr;
            }
        }
    }

    base::Result<ExpressionPtr> primary() {
        const Token& token = advance();
        switch (token.kind) {
        case TokenKind::Number:
            return make(ast::Number{token.number}, token.location);
        case TokenKind::String:
            return make(ast::String{token.text}, token.location);
        case TokenKind::KeywordTrue:
        case TokenKind::KeywordFalse:
            return make(ast::Boolean{token.kind == TokenKind::KeywordTrue}, token.location);
        case TokenKind::KeywordThis:
            return make(ast::This{}, token.location);
        case TokenKind::Identifier:
            return make(ast::Name{token.text}, token.location);
        case TokenKind::LeftParen: {
            // The inner expression is returned as it is, so parentheses add nothing to the tree's
            // height and the location is that of the first token inside them.
            ExpressionPtr inner = TRY(expression());
            TRY(expect(TokenKind::RightParen));
            return inner;
        }
        default:
            return unexpected(token);
        }
    }

    // Wraps a node, measuring its height so that long operator chains are
    // capped as well as deep recursion. A node too high is reported at
    // `fault`, the operator that made it so.
    template <typename Node> base::Result<ExpressionPtr> make(Node node, SourceLocation at) {
        return make(std::move(node), at, at);
    }
    template <typename Node>
    base::Result<ExpressionPtr> make(Node node, SourceLocation at, SourceLocation fault) {
        auto expr = std::make_unique<Expression>();
        expr->location = at;
        uint32_t children = 0;
        // Runs before the node is moved into `expr`. A new node type with children needs its own
        // branch below, or its height would count as 1 and hide what lies beneath it.
        auto see = [&](const ExpressionPtr& child) { children = std::max(children, child->depth); };
        if constexpr (std::is_same_v<Node, ast::Member>) {
            see(node.object);
        } else if constexpr (std::is_same_v<Node, ast::Call>) {
            see(node.callee);
            for (const ExpressionPtr& argument : node.arguments)
                see(argument);
        } else if constexpr (std::is_same_v<Node, ast::Unary>) {
            see(node.operand);
        } else if constexpr (std::is_same_v<Node, ast::Binary>) {
            see(node.left);
            see(node.right);
        }
        // A leaf has height 1. binary() loops over `a + b + c` without recursing, so m_nesting
        // stays low while the height grows to 3; a chain of 201 operands reaches 201 and is
        // refused at its last operator.
        expr->depth = children + 1;
        if (expr->depth > kMaxNesting)
            return error(fault, "expression nested too deeply");
        expr->node = std::move(node);
        return expr;
    }

    // The tokens and the file name belong to the caller and must outlive the parser.
    std::span<const Token> m_tokens;
    std::string_view m_file_name;
    std::size_t m_index = 0;
    uint32_t m_nesting = 0;
};

} // namespace

base::Result<Script> parse(std::span<const Token> tokens, std::string_view file_name) {
    return Parser(tokens, file_name).run();
}

} // namespace script
