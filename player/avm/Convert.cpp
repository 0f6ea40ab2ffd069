/*
 * Converts script values to numbers, booleans, ints and text, keeping no state between calls.
 * Numbers and truth read from text both go through parse_number, so a text counts the same in
 * arithmetic and in a condition. In the other direction number_to_text writes the digits, and
 * to_string uses it for number values.
 */
#include "player/avm/Convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace avm {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
int hex_value(char c) {
    if (is_digit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// Checks the whole text by hand before strtod reads it, since strtod alone would take the "12" of
// "12px" and accept words such as "inf".
std::optional<double> parse_number(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_space(text[begin]))
        ++begin;
    while (end > begin && is_space(text[end - 1]))
        --end;
    std::string_view s = text.substr(begin, end - begin);
    if (s.empty())
        return std::nullopt;

    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    // Tested before the decimal form, which would stop at the 'x' and refuse the text. "-0x1F"
    // gives 1 * 16 + 15 = 31, then -31.
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        if (i == s.size())
            return std::nullopt;
        double value = 0;
        for (; i < s.size(); ++i) {
            int h = hex_value(s[i]);
            if (h < 0)
                return std::nullopt;
            // Summed as a double, so a long run of hex digits loses precision but cannot overflow
            // an integer.
            value = value * 16 + h;
        }
        return negative ? -value : value;
    }

    // Starts after the sign, which is applied once, at the return.
    const std::size_t mantissa = i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone fails.
    std::size_t digits = 0;
    while (i < s.size() && is_digit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        std::size_t exponent_digits = 0;
        while (i < s.size() && is_digit(s[i]))
            ++i, ++exponent_digits;
        if (exponent_digits == 0)
            return std::nullopt;
    }
    // Leftover characters, as in "1.2.3" or "5 6", make the whole text no number.
    if (i != s.size())
        return std::nullopt;
    // The text is now known to be plain decimal; strtod reads it exactly
    // (copied, since the view need not end in a terminator).
    std::string copy(s.substr(mantissa));
    double value = std::strtod(copy.c_str(), nullptr);
    return negative ? -value : value;
}

double to_number(const Value& value) {
    switch (value.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return 0;
    case ValueType::Boolean:
        return value.as_bool() ? 1 : 0;
    case ValueType::Number:
        return value.as_number();
    case ValueType::String:
        return parse_number(value.as_string()).value_or(kNaN);
    case ValueType::MovieClip:
    case ValueType::Object:
        return kNaN;
    }
    return kNaN;
}

int to_int_clamped(double number, int if_nan) {
    if (std::isnan(number))
        return if_nan;
    // Truncated first, so -0.9 becomes 0 and 2.9 becomes 2. The limits are then compared as
    // doubles, ahead of the cast, which also catches both infinities.
    const double whole = std::trunc(number);
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

bool to_boolean(const Value& value) {
    switch (value.type()) {
    case ValueType::Undefined:
    case ValueType::Null:
        return false;
    case ValueType::Boolean:
        return value.as_bool();
    case ValueType::Number:
        return value.as_number() != 0 && !std::isnan(value.as_number());
    case ValueType::String: {
        double n = to_number(value);
        return n != 0 && !std::isnan(n);
    }
    case ValueType::MovieClip:
    case ValueType::Object:
        return true;
    }
    return false;
}

std::string number_to_text(double number) {
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : "-Infinity";
    if (number == 0)
        return "0";
    char buffer[40];
    // Below 1e15 a whole double is exact and fits a long long. 1e15 itself takes the path below
    // and reads "1e+15".
    if (std::fabs(number) < 1e15 && number == std::trunc(number)) {
        // A whole number's digits, as "%.0f" writes them, without the
        // library's formatting: counters and scores are texts every frame.
        auto whole = static_cast<long long>(number);
        bool const negative = whole < 0;
        // Negated as unsigned, where wrapping is defined: -12 becomes 2^64 - 12, and 0 minus that
        // is 12.
        unsigned long long digits = negative ? 0ull - static_cast<unsigned long long>(whole)
                                             : static_cast<unsigned long long>(whole);
        // The digits come out lowest first, so they are written backwards from the end: 12 stores
        // '2', then '1' before it. Fifteen digits and a sign fit the buffer easily.
        char* end = buffer + sizeof buffer;
        char* at = end;
        do {
            *--at = static_cast<char>('0' + digits % 10);
            digits /= 10;
        } while (digits != 0);
        if (negative)
            *--at = '-';
        return std::string(at, end);
    }
    // Fifteen digits hide the last bits of binary rounding, so 0.1 + 0.2 reads "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    return buffer;
}

std::string to_string(const Value& value) {
    switch (value.type()) {
    case ValueType::Undefined:
        return "";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return value.as_bool() ? "true" : "false";
    case ValueType::Number:
        return number_to_text(value.as_number());
    case ValueType::String:
        return value.as_string();
    case ValueType::MovieClip:
        return "";
    case ValueType::Object:
        return "[object Object]";
    }
    return "";
}

std::string display_text(const Value& value) {
    return value.is_undefined() ? std::string() : to_string(value);
}

} // namespace avm
