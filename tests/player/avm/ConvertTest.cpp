/*
 * Checks how script values turn into numbers, text, booleans and bounded integers, and how
 * comparison and addition build on those conversions. Tables of inputs with expected results drive
 * the larger tests, while single expectations cover the rest. Text that reads as no number is the
 * thread through it: the parser returns an empty result, conversion turns that into NaN, and
 * comparisons and truth tests then yield false. The tests share no mutable state, so their order
 * does not matter.
 */
#include "player/avm/Convert.h"
#include "player/avm/Operators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using avm::Value;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input text and the number it must read as. NaN can serve as the marker for "no number"
// because no row expects the parser to return NaN itself; even the text "NaN" must be refused.
struct NumberCase {
    const char* text;
    double expected; // NaN: no number
};

TEST(PlayerParseNumber, DecimalTextReadsAsItsNumberAndAnythingElseAsNoNumber) {
    const NumberCase cases[] = {
        {"1", 1},           {"100", 100},
        {"101", 101},       {"0", 0},
        {"-3", -3},         {"+7", 7},
        {"2.5", 2.5},       {".5", 0.5},
        {"5.", 5},          {"007", 7},
        {"100.0", 100},     {"1e2", 100},
        {"1E+2", 100},      {"25e-1", 2.5},
        {" 12", 12},        {"12 ", 12},
        {"\t12\n", 12},     {"0x1A", 26},
        {"-0x10", -16},     {"", kNaN},
        {"   ", kNaN},      {"wrong number", kNaN},
        {"12abc", kNaN},    {"1 2", kNaN},
        {"+", kNaN},        {"-", kNaN},
        {".", kNaN},        {"1e", kNaN},
        {"e5", kNaN},       {"0x", kNaN},
        {"0xZ", kNaN},      {"1.2.3", kNaN},
        {"Infinity", kNaN}, {"NaN", kNaN},
        {"++1", kNaN},
    };
    for (const NumberCase& c : cases) {
        auto n = avm::parse_number(c.text);
        // NaN equals nothing, itself included, so the no-number rows need their own check. In the
        // other branch value_or(kNaN) makes an empty result fail the comparison instead of being
        // dereferenced.
        if (std::isnan(c.expected))
            EXPECT_FALSE(n.has_value()) << '"' << c.text << '"';
        else
            EXPECT_EQ(n.value_or(kNaN), c.expected) << '"' << c.text << '"';
    }
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 is stored as 0.30000000000000004 and
// reads "0.3". Being whole does not rule out an exponent, as 1e20 shows, and negative zero loses
// its sign.
TEST(PlayerNumberToText, WholeNumbersHaveNoFractionOthersFifteenDigits) {
    const struct {
        double n;
        const char* text;
    } cases[] = {{0, "0"},
                 {-0.0, "0"},
                 {3, "3"},
                 {-12, "-12"},
                 {100, "100"},
                 {1.0 / 3, "0.333333333333333"},
                 {100.0 / 3, "33.3333333333333"},
                 {2.5, "2.5"},
                 {0.1 + 0.2, "0.3"},
                 {1e20, "1e+20"},
                 {123456789012345, "123456789012345"},
                 {kNaN, "NaN"},
                 {std::numeric_limits<double>::infinity(), "Infinity"},
                 {-std::numeric_limits<double>::infinity(), "-Infinity"}};
    for (const auto& c : cases)
        EXPECT_EQ(avm::number_to_text(c.n), c.text) << c.n;
}

TEST(PlayerNumberToText, WholeNumbersReadAsTheLibraryWritesThem) {
    // Around every power of ten up to the last whole number written
    // without an exponent, both signs: the digits are our own.
    std::vector<double> numbers{999999999999999.0, 1e15, 4503599627370497.0};
    // Powers of ten in this range are exact in a double, so repeated multiplication adds no error.
    // The first pass has p - 1 == 0 and so also contributes negative zero.
    for (double p = 1; p < 1e15; p *= 10)
        for (double n : {p - 1, p, p + 1, 7 * p})
            numbers.insert(numbers.end(), {n, -n});
    for (double n : numbers) {
        char expected[40];
        // Zero has its own branch below because "%.0f" would print negative zero as "-0". From
        // 1e15 on, fifteen digits no longer hold every whole number: 4503599627370497 becomes
        // "4.5035996273705e+15".
        if (n != 0 && std::fabs(n) < 1e15)
            std::snprintf(expected, sizeof expected, "%.0f", n);
        else if (n != 0)
            std::snprintf(expected, sizeof expected, "%.15g", n);
        else
            std::snprintf(expected, sizeof expected, "0");
        EXPECT_EQ(avm::number_to_text(n), expected) << n;
    }
}

// An unset value shows as nothing, while null shows its name, though both count as 0 when
// converted to a number.
TEST(PlayerDisplayText, UnsetShowsEmptyAndValuesTheirText) {
    EXPECT_EQ(avm::display_text(Value()), "");
    EXPECT_EQ(avm::display_text(Value(0)), "0");
    EXPECT_EQ(avm::display_text(Value(7.0)), "7");
    EXPECT_EQ(avm::display_text(Value("wrong number")), "wrong number");
    EXPECT_EQ(avm::display_text(Value(true)), "true");
    EXPECT_EQ(avm::display_text(Value(avm::Null{})), "null");
}

TEST(PlayerConversions, TextAndOtherValuesToNumberAndBoolean) {
    EXPECT_EQ(avm::to_number(Value()), 0); // version 6: unset counts as 0
    EXPECT_EQ(avm::to_number(Value(avm::Null{})), 0);
    EXPECT_EQ(avm::to_number(Value(true)), 1);
    EXPECT_EQ(avm::to_number(Value("42")), 42);
    EXPECT_TRUE(std::isnan(avm::to_number(Value("abc"))));
    // Version 6: a text is true only when it reads as a nonzero number.
    EXPECT_TRUE(avm::to_boolean(Value("1")));
    EXPECT_FALSE(avm::to_boolean(Value("0")));
    EXPECT_FALSE(avm::to_boolean(Value("abc")));
    EXPECT_FALSE(avm::to_boolean(Value(kNaN)));
    EXPECT_TRUE(avm::to_boolean(Value(avm::ClipRef{1})));
    EXPECT_FALSE(avm::to_boolean(Value()));
}

TEST(PlayerOperators, NoNumberIsFalseInEveryComparison) {
    const Value text("wrong number");
    // Both orders are false, so "not less" must not be taken to mean "greater or equal", nor one
    // order derived by negating the other.
    for (const Value& n : {Value(0), Value(100), Value(-1)}) {
        EXPECT_FALSE(avm::less(text, n));
        EXPECT_FALSE(avm::less(n, text));
        EXPECT_FALSE(avm::loose_equals(text, n));
    }
    EXPECT_TRUE(avm::less(Value(), Value(1))); // unset counts as 0
    EXPECT_FALSE(avm::less(Value(), Value(0)));
}

// Unset equals null but not 0, although it converts to 0, so equality cannot simply convert both
// sides to numbers. Two equal texts such as "a" would fail that way too, as NaN against NaN.
TEST(PlayerOperators, LooseEqualityComparesNumbersWithText) {
    const struct {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(1), Value("1"), true},
        {Value(100), Value("100.0"), true},
        {Value(5), Value(" 5 "), true},
        {Value(2), Value("2.5"), false},
        {Value("a"), Value("a"), true},
        {Value("1"), Value("1.0"), false}, // two texts compare as texts
        {Value(), Value(avm::Null{}), true},
        {Value(), Value(0), false},
        {Value(true), Value(1), true},
        {Value(kNaN), Value(kNaN), false},
        {Value(avm::ClipRef{3}), Value(avm::ClipRef{3}), true},
        {Value(avm::ClipRef{3}), Value(avm::ClipRef{4}), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(avm::loose_equals(c.a, c.b), c.equal)
            << avm::to_string(c.a) << " == " << avm::to_string(c.b);
        // Swapping the operands must not change the answer, so each mixed pair is covered in both
        // orders.
        EXPECT_EQ(avm::loose_equals(c.b, c.a), c.equal) << "reversed";
    }
}

TEST(PlayerOperators, AddConcatenatesWhenEitherSideIsText) {
    EXPECT_EQ(avm::add(Value(1), Value(2)), Value(3));
    EXPECT_EQ(avm::add(Value("1"), Value(2)), Value("12"));
    EXPECT_EQ(avm::add(Value(2), Value("x")), Value("2x"));
    EXPECT_EQ(avm::add(Value(), Value("x")), Value("x")); // undefined is empty text in version 6
    // As texts "10" sorts before "9" because '1' precedes '9'; against the number 9 the text
    // becomes 10, and 10 < 9 is false.
    EXPECT_TRUE(avm::less(Value("10"), Value("9")));      // texts compare as texts
    EXPECT_FALSE(avm::less(Value("10"), Value(9)));       // a number on one side compares numbers
}

} // namespace

// Indexes and bounds that scripts compute can be anything a number can be.
TEST(PlayerConversions, WholeIndexesAreHeldToIntsRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double number;
        int expected;
    } cases[] = {{3.7, 3},
                 {-3.7, -3},
                 {0, 0},
                 {std::nan(""), -1},
                 {inf, std::numeric_limits<int>::max()},
                 {-inf, std::numeric_limits<int>::min()},
                 {1e300, std::numeric_limits<int>::max()},
                 {-1e300, std::numeric_limits<int>::min()}};
    // The second argument is the result for NaN, which has no nearest integer. Fractions drop
    // toward zero, so -3.7 gives -3 and not -4. Converting an out-of-range double to int is
    // undefined in C++, so the limits have to be applied before the cast.
    for (const auto& c : cases)
        EXPECT_EQ(avm::to_int_clamped(c.number, -1), c.expected) << c.number;
}
