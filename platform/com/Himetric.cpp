#include "platform/com/Himetric.h"

#include <limits>

namespace com {

int32_t mul_div(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    int64_t product = static_cast<int64_t>(a) * b;
    int64_t divisor = c;
    if (divisor < 0) {
        // Keep the divisor positive so the rounding below only has to look at
        // the product's sign. Neither negation can overflow 64 bits.
        divisor = -divisor;
        product = -product;
    }
    int64_t const half = divisor / 2;
    int64_t const quotient =
        product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
    if (quotient > std::numeric_limits<int32_t>::max() ||
        quotient < std::numeric_limits<int32_t>::min())
        return -1;
    return static_cast<int32_t>(quotient);
}

} // namespace com
