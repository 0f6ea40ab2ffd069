// What each construct compiles to: the action sequences the player's
// interpreter is built against. Branches are shown as labels found by
// following their offsets through the written bytes.

#include "ActionListing.h"
#include "RunScript.h"

#include "script/Compile.h"

#include <gtest/gtest.h>

using script_test::compiled_listing;

namespace {

struct Case {
    const char* source;
    const char* actions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// Without it a failure would show the struct's bytes and not the script.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.source;
}

class ScriptCodeGen : public testing::TestWithParam<Case> {};

TEST_P(ScriptCodeGen, CompilesToTheAgreedActions) {
    EXPECT_EQ(compiled_listing(GetParam().source), GetParam().actions);
}

// A number becomes an Integer when its value is whole and fits 32 signed bits, however it is
// written: 2.0 and 1e3 do, while 2147483648 is one too large and becomes a double. The listing
// prints six significant digits, hence 2.14748e+09. The variable's name is pushed before the
// value, so it lies below it when SetVariable runs.
INSTANTIATE_TEST_SUITE_P(
    Literals, ScriptCodeGen,
    testing::Values(Case{"x = 7;", R"(Push "x"; Push 7; SetVariable)"},
                    Case{"x = 2.0;", R"(Push "x"; Push 2; SetVariable)"},
                    Case{"x = 1e3;", R"(Push "x"; Push 1000; SetVariable)"},
                    Case{"x = 2147483647;", R"(Push "x"; Push 2147483647; SetVariable)"},
                    Case{"x = 1.8;", R"(Push "x"; Push 1.8 double; SetVariable)"},
                    Case{"x = .5;", R"(Push "x"; Push 0.5 double; SetVariable)"},
                    Case{"x = 2147483648;", R"(Push "x"; Push 2.14748e+09 double; SetVariable)"},
                    Case{R"(x = "wrong number";)", R"(Push "x"; Push "wrong number"; SetVariable)"},
                    Case{R"(x = 'it\'s';)", R"(Push "x"; Push "it's"; SetVariable)"},
                    Case{
                        "x = true; y = false;",
                        R"(Push "x"; Push true; SetVariable; Push "y"; Push false; SetVariable)"}));

// A bare property name such as _xscale is read by index through GetProperty, but after a dot the
// same kind of name is an ordinary member fetched by its text. An assignment pushes its
// destination before the value. An expression used as a statement ends in Pop, or its value would
// stay on the stack. A builtin's name without a call, as in x = stop, is just a variable.
INSTANTIATE_TEST_SUITE_P(
    NamesAndMembers, ScriptCodeGen,
    testing::Values(
        Case{"x = v;", R"(Push "x"; Push "v"; GetVariable; SetVariable)"},
        Case{"x = _xscale;", R"(Push "x"; Push ""; Push 2; GetProperty; SetVariable)"},
        Case{"x = this;", R"(Push "x"; Push "this"; GetVariable; SetVariable)"},
        Case{"x = a.b;", R"(Push "x"; Push "a"; GetVariable; Push "b"; GetMember; SetVariable)"},
        Case{
            "x = _root.center._x;",
            R"(Push "x"; Push "_root"; GetVariable; Push "center"; GetMember; Push "_x"; GetMember; SetVariable)"},
        Case{"_yscale = 5;", R"(Push ""; Push 3; Push 5; SetProperty)"},
        Case{"a.b = 1;", R"(Push "a"; GetVariable; Push "b"; Push 1; SetMember)"},
        Case{"_root.cell2._x = 4;",
             R"(Push "_root"; GetVariable; Push "cell2"; GetMember; Push "_x"; Push 4; SetMember)"},
        Case{"(x) = 1;", R"(Push "x"; Push 1; SetVariable)"},
        Case{"v;", R"(Push "v"; GetVariable; Pop)"},
        Case{"x = stop;", R"(Push "x"; Push "stop"; GetVariable; SetVariable)"}));

// Arguments go on the stack last to first, then their count, then the function's name. So f(1, 2)
// pushes 2 and 1, and the third push, another 2, is the count. A method call puts the object
// between the count and the name. The result stays on the stack for an assignment and is popped
// when the call stands alone.
INSTANTIATE_TEST_SUITE_P(
    Calls, ScriptCodeGen,
    testing::Values(
        Case{"f();", R"(Push 0; Push "f"; CallFunction; Pop)"},
        Case{"f(1, 2);", R"(Push 2; Push 1; Push 2; Push "f"; CallFunction; Pop)"},
        Case{"x = f(a);",
             R"(Push "x"; Push "a"; GetVariable; Push 1; Push "f"; CallFunction; SetVariable)"},
        Case{"o.m(1);", R"(Push 1; Push 1; Push "o"; GetVariable; Push "m"; CallMethod; Pop)"},
        Case{"Mouse.hide();", R"(Push 0; Push "Mouse"; GetVariable; Push "hide"; CallMethod; Pop)"},
        Case{"this.removeMovieClip();",
             R"(Push 0; Push "this"; GetVariable; Push "removeMovieClip"; CallMethod; Pop)"},
        Case{"_root.gotoAndPlay(79);",
             R"(Push 79; Push 1; Push "_root"; GetVariable; Push "gotoAndPlay"; CallMethod; Pop)"},
        Case{
            R"(_root.attachMovie("cell1", "cell2", 0);)",
            R"(Push 0; Push "cell2"; Push "cell1"; Push 3; Push "_root"; GetVariable; Push "attachMovie"; CallMethod; Pop)"}));

// Comparisons without an action of their own are built by negation: 1 <= 2 is Greater, then Not.
// Unary minus is a subtraction from 0, so the 0 is pushed before the operand. && and || keep one
// of their operands as the result: the left value is duplicated for the test, and if the branch is
// not taken, Pop drops the remaining copy and the right side takes its place.
INSTANTIATE_TEST_SUITE_P(
    Operators, ScriptCodeGen,
    testing::Values(
        Case{"x = 1 + 2;", R"(Push "x"; Push 1; Push 2; Add2; SetVariable)"},
        Case{"x = 1 - 2;", R"(Push "x"; Push 1; Push 2; Subtract; SetVariable)"},
        Case{"x = 1 * 2;", R"(Push "x"; Push 1; Push 2; Multiply; SetVariable)"},
        Case{"x = 1 / 2;", R"(Push "x"; Push 1; Push 2; Divide; SetVariable)"},
        Case{"x = 1 < 2;", R"(Push "x"; Push 1; Push 2; Less2; SetVariable)"},
        Case{"x = 1 > 2;", R"(Push "x"; Push 1; Push 2; Greater; SetVariable)"},
        Case{"x = 1 <= 2;", R"(Push "x"; Push 1; Push 2; Greater; Not; SetVariable)"},
        Case{"x = 1 >= 2;", R"(Push "x"; Push 1; Push 2; Less2; Not; SetVariable)"},
        Case{"x = 1 == 2;", R"(Push "x"; Push 1; Push 2; Equals2; SetVariable)"},
        Case{"x = 1 != 2;", R"(Push "x"; Push 1; Push 2; Equals2; Not; SetVariable)"},
        Case{"x = !a;", R"(Push "x"; Push "a"; GetVariable; Not; SetVariable)"},
        Case{"x = -a;", R"(Push "x"; Push 0; Push "a"; GetVariable; Subtract; SetVariable)"},
        Case{
            "x = a && b;",
            R"(Push "x"; Push "a"; GetVariable; PushDuplicate; Not; If L1; Pop; Push "b"; GetVariable; L1: SetVariable)"},
        Case{
            "x = a || b;",
            R"(Push "x"; Push "a"; GetVariable; PushDuplicate; If L1; Pop; Push "b"; GetVariable; L1: SetVariable)"}));

// The order of pushes and operators shows the grouping: 1 - 2 - 3 subtracts from the left. In a ||
// b && c both branches go to one label, since either leaves the final value on the stack. In a &&
// b || c the first branch lands on PushDuplicate, so that the value kept by && is tested again by
// ||.
INSTANTIATE_TEST_SUITE_P(
    PrecedenceAndAssociativity, ScriptCodeGen,
    testing::Values(
        Case{"x = 1 + 2 * 3;", R"(Push "x"; Push 1; Push 2; Push 3; Multiply; Add2; SetVariable)"},
        Case{"x = (1 + 2) * 3;",
             R"(Push "x"; Push 1; Push 2; Add2; Push 3; Multiply; SetVariable)"},
        Case{"x = 1 - 2 - 3;",
             R"(Push "x"; Push 1; Push 2; Subtract; Push 3; Subtract; SetVariable)"},
        Case{"x = 8 / 4 / 2;", R"(Push "x"; Push 8; Push 4; Divide; Push 2; Divide; SetVariable)"},
        Case{"x = 1 + 2 < 3 * 4;",
             R"(Push "x"; Push 1; Push 2; Add2; Push 3; Push 4; Multiply; Less2; SetVariable)"},
        Case{"x = 1 < 2 == 3 > 4;",
             R"(Push "x"; Push 1; Push 2; Less2; Push 3; Push 4; Greater; Equals2; SetVariable)"},
        Case{
            "x = -a * b;",
            R"(Push "x"; Push 0; Push "a"; GetVariable; Subtract; Push "b"; GetVariable; Multiply; SetVariable)"},
        Case{
            "x = !a == b;",
            R"(Push "x"; Push "a"; GetVariable; Not; Push "b"; GetVariable; Equals2; SetVariable)"},
        Case{"x = 1 - -2;", R"(Push "x"; Push 1; Push 0; Push 2; Subtract; Subtract; SetVariable)"},
        Case{
            "x = a || b && c;",
            R"(Push "x"; Push "a"; GetVariable; PushDuplicate; If L1; Pop; Push "b"; GetVariable; PushDuplicate; Not; If L1; Pop; Push "c"; GetVariable; L1: SetVariable)"},
        Case{
            "x = a && b || c;",
            R"(Push "x"; Push "a"; GetVariable; PushDuplicate; Not; If L1; Pop; Push "b"; GetVariable; L1: PushDuplicate; If L2; Pop; Push "c"; GetVariable; L2: SetVariable)"},
        Case{
            "x = a == 1 && b != 2;",
            R"(Push "x"; Push "a"; GetVariable; Push 1; Equals2; PushDuplicate; Not; If L1; Pop; Push "b"; GetVariable; Push 2; Equals2; Not; L1: SetVariable)"},
        Case{
            "x = o.m(1).n;",
            R"(Push "x"; Push 1; Push 1; Push "o"; GetVariable; Push "m"; CallMethod; Push "n"; GetMember; SetVariable)"}));

// The condition is negated so that If jumps over the body when it is false. With an else, the
// first body ends in a Jump past the second, even when the first is empty. The nested case binds
// else to the inner if; the outer If reads L2 although it comes first, because its target, the
// end, lies after L1.
INSTANTIATE_TEST_SUITE_P(
    Statements, ScriptCodeGen,
    testing::Values(
        Case{"", ""}, Case{";;", ""}, Case{"{ x = 1 }", R"(Push "x"; Push 1; SetVariable)"},
        Case{"x = 1; y = 2", R"(Push "x"; Push 1; SetVariable; Push "y"; Push 2; SetVariable)"},
        Case{"x = 1; // note\n/* more\n notes */ y = 2;",
             R"(Push "x"; Push 1; SetVariable; Push "y"; Push 2; SetVariable)"},
        Case{"if (c) x = 1;",
             R"(Push "c"; GetVariable; Not; If L1; Push "x"; Push 1; SetVariable; L1:)"},
        Case{
            "if (c) x = 1; else x = 2;",
            R"(Push "c"; GetVariable; Not; If L1; Push "x"; Push 1; SetVariable; Jump L2; L1: Push "x"; Push 2; SetVariable; L2:)"},
        Case{"if (c) {} else { stop(); }",
             R"(Push "c"; GetVariable; Not; If L1; Jump L2; L1: Stop; L2:)"},
        Case{
            "if (a) if (b) x = 1; else x = 2;",
            R"(Push "a"; GetVariable; Not; If L2; Push "b"; GetVariable; Not; If L1; Push "x"; Push 1; SetVariable; Jump L2; L1: Push "x"; Push 2; SetVariable; L2:)"}));

// A whole literal frame number is turned into a 0-based index while compiling, so 80 gives
// GotoFrame 79. The other arguments shown, 2.5 included, are pushed without that step for
// GotoFrame2. startDrag pushes its four limits first if given, then whether there are limits, then
// its second argument (false if left out), then the target. Of these builtins random and int leave
// a value, so random(3) as a statement needs a Pop.
INSTANTIATE_TEST_SUITE_P(
    Builtins, ScriptCodeGen,
    testing::Values(
        Case{"stop();", "Stop"}, Case{"play();", "Play"}, Case{"nextFrame();", "NextFrame"},
        Case{"prevFrame();", "PreviousFrame"}, Case{"stopDrag();", "EndDrag"},
        Case{"gotoAndStop(80);", "GotoFrame 79"}, Case{"gotoAndPlay(78);", "GotoFrame 77; Play"},
        Case{"gotoAndStop(1);", "GotoFrame 0"},
        Case{"gotoAndStop(n);", R"(Push "n"; GetVariable; GotoFrame2 stop)"},
        Case{"gotoAndPlay(n + 1);", R"(Push "n"; GetVariable; Push 1; Add2; GotoFrame2 play)"},
        Case{"gotoAndStop(2.5);", "Push 2.5 double; GotoFrame2 stop"},
        Case{"x = random(480);", R"(Push "x"; Push 480; RandomNumber; SetVariable)"},
        Case{"random(3);", "Push 3; RandomNumber; Pop"},
        Case{"n = int(col);", R"(Push "n"; Push "col"; GetVariable; ToInteger; SetVariable)"},
        Case{R"(removeMovieClip("_root.cell2");)", R"(Push "_root.cell2"; RemoveSprite)"},
        Case{R"(startDrag("cursor");)", R"(Push false; Push false; Push "cursor"; StartDrag)"},
        Case{R"(startDrag("cursor", true);)", R"(Push false; Push true; Push "cursor"; StartDrag)"},
        Case{
            R"(startDrag("cursor", true, 0, 50, 550, 380);)",
            R"(Push 0; Push 50; Push 550; Push 380; Push true; Push true; Push "cursor"; StartDrag)"},
        Case{R"(trace("hi");)", R"(Push "hi"; Trace)"}));

TEST(ScriptCodeGenProperties, EveryPropertyNameReadsAndWritesItsIndex) {
    const std::pair<const char*, int> properties[] = {
        {"_x", 0},
        {"_y", 1},
        {"_xscale", 2},
        {"_yscale", 3},
        {"_currentframe", 4},
        {"_totalframes", 5},
        {"_alpha", 6},
        {"_visible", 7},
        {"_width", 8},
        {"_height", 9},
        {"_rotation", 10},
        {"_target", 11},
        {"_framesloaded", 12},
        {"_name", 13},
    };
    for (const auto& [name, index] : properties) {
        const std::string i = std::to_string(index);
        EXPECT_EQ(compiled_listing(std::string(name) + ";"),
                  R"(Push ""; Push )" + i + "; GetProperty; Pop")
            << name;
        EXPECT_EQ(compiled_listing(std::string(name) + " = 1;"),
                  R"(Push ""; Push )" + i + "; Push 1; SetProperty")
            << name;
    }
    // Only the leading underscore names are properties; anything else is a variable.
    EXPECT_EQ(compiled_listing("_xx;"), R"(Push "_xx"; GetVariable; Pop)");
}

// Running the branches: every combination of inputs must give what the
// source says, which only holds if each offset lands where it should.
TEST(ScriptCodeGenBranches, ShortCircuitAndIfElseGiveTheSourcesResults) {
    // Uses EXPECT because ASSERT works only in functions that return void, and this lambda returns
    // a list. On an error it yields an empty one, and the runs below still take place.
    auto compile = [](const char* source) {
        auto result = script::compile(source, "test.as");
        EXPECT_FALSE(result.is_error()) << result.error().reason;
        return result.is_error() ? swf::ActionList{} : result.value();
    };
    const auto both = compile("x = a && b; y = a || b; z = !a || b && !c;");
    const auto nested = compile(
        "if (a) { if (b) r = 1; else r = 2; } else if (c) { r = 3; } else r = 4; after = 1;");
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE(testing::Message() << "a=" << a << " b=" << b << " c=" << c);
                auto v = script_test::run(both, {{"a", a}, {"b", b}, {"c", c}});
                EXPECT_EQ(v["x"], a ? b : a);
                EXPECT_EQ(v["y"], a ? a : b);
                EXPECT_EQ(v["z"], (!a || (b && !c)) ? 1 : 0);
                auto w = script_test::run(nested, {{"a", a}, {"b", b}, {"c", c}});
                EXPECT_EQ(w["r"], a ? (b ? 1 : 2) : (c ? 3 : 4));
                // Assigned behind the whole if chain, so it checks that each path rejoins there.
                EXPECT_EQ(w["after"], 1);
            }
        }
    }
}

TEST(ScriptCodeGenBranches, ArithmeticFollowsPrecedence) {
    auto result = script::compile("x = 2 + 3 * 4 - 10 / 5 / 2; y = -(2 - 5) * 2 >= 6;", "t.as");
    ASSERT_FALSE(result.is_error()) << result.error().reason;
    auto v = script_test::run(result.value(), {});
    // 2 + 12 is 14, and 10 / 5 / 2 grouped from the left is 1, leaving 13. Grouped from the right
    // it would be 10 / 2.5 = 4 and the result 10.
    EXPECT_EQ(v["x"], 13);
    // -(2 - 5) * 2 is 6, exactly the limit, so >= must also accept equality.
    EXPECT_EQ(v["y"], 1);
}

// Long bodies: offsets are byte counts, so they must count the payloads.
TEST(ScriptCodeGenBranches, OffsetsCountPayloadBytes) {
    std::string body;
    for (int i = 0; i < 50; ++i)
        body += "name_" + std::to_string(i) + " = \"some longer text " + std::to_string(i) + "\";";
    auto result = script::compile("if (c) {" + body + "} else { e = 1; } done = 1;", "t.as");
    ASSERT_FALSE(result.is_error()) << result.error().reason;
    // c = 0 takes the If over all 50 assignments and c = 1 the Jump over the else part, so both
    // offsets are followed. With c = 1 nothing assigns e, and it must read as 0.
    for (int c = 0; c < 2; ++c) {
        auto v = script_test::run(result.value(), {{"c", c}});
        EXPECT_EQ(v["e"], c ? 0 : 1);
        EXPECT_EQ(v["done"], 1);
    }
}

TEST(ScriptCodeGenBranches, ABranchPastThe16BitRangeIsAnError) {
    // 400 assignments of 100 letters each make over 40000 bytes, past 32767, the largest forward
    // step a signed 16-bit offset can hold.
    std::string body;
    for (int i = 0; i < 400; ++i)
        body += "v = \"" + std::string(100, 'x') + "\";";
    auto result = script::compile("if (c) {\n" + body + "}", "long.as");
    ASSERT_TRUE(result.is_error());
    // The position is that of the if, not of the body that made it too long; the line break after
    // the brace keeps the two apart.
    EXPECT_EQ(result.error().reason,
              "long.as:1:1: branch too long: the code it skips passes 32767 bytes");
}

} // namespace
