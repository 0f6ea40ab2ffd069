/*
 * Compares push values with their number taken as bits, so identical NaNs are equal and 0.0
 * differs from -0.0.
 */
#include "swf/Action.h"

#include <cstdint>
#include <cstring>

namespace swf {

bool PushValue::operator==(const PushValue& other) const {
    uint64_t a = 0, b = 0;
    static_assert(sizeof a == sizeof number);
    std::memcpy(&a, &number, sizeof a);
    std::memcpy(&b, &other.number, sizeof b);
    return type == other.type && text == other.text && a == b && integer == other.integer;
}

} // namespace swf
