// Bad scripts: each fault is reported once, as "FILE:LINE:COL: message",
// with the byte offset of the fault; none crashes or reads past the text.

#include "script/Compile.h"
#include "script/Parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds broken sources to script::compile and compares the returned error with a known text and
// byte offset. The parameterized suites fill a table of Case values, and one test body runs for
// each row, so a new fault needs only a new row in the suite of its kind. The nesting tests build
// their sources in code, because those are too long to write out, and check both sides of the
// depth limit: far past it, at the exact operator that crosses it, and just below it.
struct Case {
    // A std::string, not a C string, because one lexical row holds a zero byte and is built with
    // an explicit length of 7. A plain literal would be cut at that byte and the script would then
    // compile.
    std::string source;
    std::string reason; // without the "bad.as:" prefix
    // Counts bytes from 0, while the column in the reason counts from 1. On a one-line ASCII
    // script the column is therefore the offset plus 1, as in 1:7 and 6.
    std::size_t offset;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. PrintToString
// escapes control characters, so line breaks and the zero byte stay readable in a failure message.
void PrintTo(const Case& c, std::ostream* out) {
    *out << testing::PrintToString(c.source);
}

class ScriptErrors : public testing::TestWithParam<Case> {};

// Both forms of the position are checked, since a slip in counting lines or columns can leave the
// offset right.
TEST_P(ScriptErrors, ReportFileLineColumnAndOffset) {
    const Case& c = GetParam();
    auto result = script::compile(c.source, "bad.as");
    // Has to be an ASSERT: the lines below read error(), which is there only when compiling
    // failed.
    ASSERT_TRUE(result.is_error()) << "compiled without error";
    EXPECT_EQ(result.error().reason, "bad.as:" + c.reason);
    EXPECT_EQ(result.error().offset, c.offset);
}

// The position depends on the kind of fault. A stray character or a bad escape is reported where
// it stands, so the backslash in x = 'a\q'; gives offset 6. An unterminated string or comment, bad
// UTF-8 and a malformed number are reported at the start of their token, so x = 1.2.3; gives
// offset 4, not the second dot.
INSTANTIATE_TEST_SUITE_P(
    Lexical, ScriptErrors,
    testing::Values(Case{"x = 1 # 2;", "1:7: unexpected character '#'", 6},
                    Case{std::string("x = 1;\0", 7), "1:7: unexpected character (byte 0x00)", 6},
                    Case{"x = 1\n\n   @", "3:4: unexpected character '@'", 10},
                    Case{"x = \"abc;", "1:5: unterminated string", 4},
                    Case{"x = 'abc\ny';", "1:5: unterminated string", 4},
                    Case{"x = 'abc\\", "1:5: unterminated string", 4},
                    Case{"x = 'a\\q';", "1:7: unknown escape sequence", 6},
                    Case{"x = \"\xff\";", "1:5: string is not valid UTF-8 text", 4},
                    Case{"x = \"\xd0\";", "1:5: string is not valid UTF-8 text", 4},
                    Case{"x = 1; /* open", "1:8: unterminated comment", 7},
                    Case{"x = 12abc;", "1:5: malformed number", 4},
                    Case{"x = 1.2.3;", "1:5: malformed number", 4},
                    Case{"x = 1e999;", "1:5: number out of range", 4}));

// A missing token is reported at the token found in its place, and at the end of the script the
// offset equals the length: "x = " gives 4. A bad assignment target is reported at its own start,
// not at the '='. In the row with \r\n the first line takes bytes 0 to 9 including both line-end
// bytes, so y is at 10 and the ';' at offset 14 is column 5.
INSTANTIATE_TEST_SUITE_P(
    Syntax, ScriptErrors,
    testing::Values(Case{"x = ) ;", "1:5: unexpected ')'", 4},
                    Case{"x = -;", "1:6: unexpected ';'", 5},
                    Case{"x = ", "1:5: unexpected end of script", 4},
                    Case{"f(1, 2;", "1:7: expected ')', found ';'", 6},
                    Case{"x = (1 + 2;", "1:11: expected ')', found ';'", 10},
                    Case{"stop();\n  if (x > 1 {\n}", "2:13: expected ')', found '{'", 20},
                    Case{"if x > 1 stop();", "1:4: expected '(', found 'x'", 3},
                    Case{"x = 1 y = 2;", "1:7: expected ';', found 'y'", 6},
                    Case{"x = \"a\";\r\ny = ;", "2:5: unexpected ';'", 14},
                    Case{"{ x = 1;", "1:9: expected '}', found end of script", 8},
                    Case{"}", "1:1: unexpected '}'", 0},
                    Case{"else x = 1;", "1:1: unexpected 'else'", 0},
                    Case{"x = a.;", "1:7: expected a name after '.', found ';'", 6},
                    Case{"x = (1)(2);", "1:8: only named functions and methods can be called", 7},
                    Case{"while (x) {}", "1:1: 'while' is not supported", 0},
                    Case{"var x = 1;", "1:1: 'var' is not supported", 0},
                    Case{"1 = x;", "1:1: cannot assign to this expression", 0},
                    Case{"f() = 1;", "1:1: cannot assign to this expression", 0},
                    Case{"a + b = 1;", "1:1: cannot assign to this expression", 0},
                    Case{"this = 1;", "1:1: cannot assign to this expression", 0},
                    Case{"x = y = 1;", "1:7: expected ';', found '='", 6}));

// The column counts characters, so text before the fault in Cyrillic counts
// one column a letter while the offset counts its two bytes.
INSTANTIATE_TEST_SUITE_P(
    Utf8, ScriptErrors,
    testing::Values(Case{"result = \"отлично!\"; #", "1:22: unexpected character '#'", 28},
                    Case{"// хреново\nx = ]", "2:5: unexpected character ']'", 22}));

// A wrong argument count or a call without a value is reported at the name of the call, a bad
// frame number at the argument itself. Frames are written from 1 in scripts but stored from 0 in
// 16 bits, so 65536 is the last that fits, as 65535.
INSTANTIATE_TEST_SUITE_P(
    Builtins, ScriptErrors,
    testing::Values(Case{"gotoAndStop(1, 2);", "1:1: gotoAndStop takes 1 argument, not 2", 0},
                    Case{"  gotoAndPlay();", "1:3: gotoAndPlay takes 1 argument, not 0", 2},
                    Case{"stop(1);", "1:1: stop takes no arguments, not 1", 0},
                    Case{"x = random();", "1:5: random takes 1 argument, not 0", 4},
                    Case{"startDrag(\"c\", true, 1);",
                         "1:1: startDrag takes 1, 2 or 6 arguments, not 3", 0},
                    Case{"startDrag();", "1:1: startDrag takes 1, 2 or 6 arguments, not 0", 0},
                    Case{"x = stop();", "1:5: this call gives no value to use", 4},
                    Case{"trace(nextFrame());", "1:7: this call gives no value to use", 6},
                    Case{"if (stopDrag()) {}", "1:5: this call gives no value to use", 4},
                    Case{"gotoAndStop(0);", "1:13: frame number must be from 1 to 65536", 12},
                    Case{"gotoAndPlay(65537);", "1:13: frame number must be from 1 to 65536", 12}));

// Input built to exhaust a recursive compiler's stack is refused instead.
TEST(ScriptErrorsNesting, DeepNestingIsAnErrorNotACrash) {
    // A hundred times the 200 levels that the chain test below counts, so the exact limit does not
    // matter here.
    const std::size_t n = 20000;
    // Each shape nests in its own way: parentheses, unary operators, a chain of binary operators,
    // if statements without braces, blocks, and member access. The two chains have no brackets at
    // all, yet must still count a level per link.
    const std::string cases[] = {
        "x = " + std::string(n, '(') + "1" + std::string(n, ')') + ";",
        "x = " + std::string(n, '!') + "1;",
        "x = 1" +
            [&] {
                // A loop, because the std::string fill constructor repeats a single character and
                // not a longer text.
                std::string s;
                for (std::size_t i = 0; i < n; ++i)
                    s += " + 1";
                return s;
            }() +
            ";",
        [&] {
            std::string s;
            for (std::size_t i = 0; i < n; ++i)
                s += "if (a) ";
            return s + "x = 1;";
        }(),
        std::string(n, '{') + std::string(n, '}'),
        "x = a" +
            [&] {
                std::string s;
                for (std::size_t i = 0; i < n; ++i)
                    s += ".b";
                return s;
            }() +
            ";",
    };
    for (const std::string& source : cases) {
        auto result = script::compile(source, "deep.as");
        // Only the first 40 characters are printed, since the chain of ifs alone is about 140000
        // bytes long.
        ASSERT_TRUE(result.is_error()) << source.substr(0, 40);
        // Looks for the shared words only, as the position differs from shape to shape.
        EXPECT_NE(result.error().reason.find("nested too deeply"), std::string::npos)
            << result.error().reason;
    }
}

TEST(ScriptErrorsNesting, ALongOperatorChainIsReportedAtTheOperatorPastTheLimit) {
    std::string source = "x = 1";
    // 300 operators run well past the limit, so the error must come from the one that crosses it
    // and not from the end of the chain.
    for (int i = 0; i < 300; ++i)
        source += " + 1";
    auto result = script::compile(source, "chain.as");
    ASSERT_TRUE(result.is_error());
    // The 200th '+' makes the 201st level: "x = 1" then " + 1" per term.
    EXPECT_EQ(result.error().reason, "chain.as:1:803: expression nested too deeply");
    // "x = 1" takes 5 bytes and each " + 1" takes 4, with its '+' one byte in. The 200th '+' is
    // thus at 5 + 199 * 4 + 1 = 802, which is column 803.
    EXPECT_EQ(result.error().offset, 802u);
}

TEST(ScriptErrorsNesting, NestingUpToTheLimitCompiles) {
    // Stays ten levels under the limit, so the test does not depend on how many levels the
    // statement and the literal take for themselves.
    const std::size_t n = script::kMaxNesting - 10;
    auto result =
        script::compile("x = " + std::string(n, '(') + "1" + std::string(n, ')') + ";", "ok.as");
    // The streamed message is evaluated only when the check fails, so error() is not read after a
    // successful compile.
    EXPECT_FALSE(result.is_error()) << result.error().reason;
}

} // namespace
