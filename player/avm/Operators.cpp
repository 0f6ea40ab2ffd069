/*
 * Combines and compares two script values for the interpreter, converting by the rules of
 * Convert.h where the kinds call for it; loose_equals hands operands of the same kind to
 * strict_equals.
 */
#include "player/avm/Operators.h"

#include "player/avm/Convert.h"

namespace avm {

Value add(const Value& a, const Value& b) {
    if (a.is_string() || b.is_string())
        return Value(to_string(a) + to_string(b));
    return Value(to_number(a) + to_number(b));
}

bool less(const Value& a, const Value& b) {
    if (a.is_string() && b.is_string())
        return a.as_string() < b.as_string();
    return to_number(a) < to_number(b); // false when either is NaN
}

bool strict_equals(const Value& a, const Value& b) {
    if (a.is_number() && b.is_number())
        return a.as_number() == b.as_number(); // NaN != NaN, 0 == -0
    return a == b;
}

bool loose_equals(const Value& a, const Value& b) {
    const ValueType ta = a.type(), tb = b.type();
    if (ta == tb)
        return strict_equals(a, b);
    auto nullish = [](ValueType t) { return t == ValueType::Undefined || t == ValueType::Null; };
    // Settled before the numeric rule, so null equals undefined but not 0, although to_number
    // would turn null into 0.
    if (nullish(ta) || nullish(tb))
        return nullish(ta) && nullish(tb);
    auto numeric = [](ValueType t) {
        return t == ValueType::Number || t == ValueType::String || t == ValueType::Boolean;
    };
    if (numeric(ta) && numeric(tb))
        return to_number(a) == to_number(b);
    return false;
}

} // namespace avm
