#pragma once

// Sizes cross the boundary between the host and the player in HIMETRIC units
// (0.01 mm). Both sides convert with the same rounding as the platform's
// MulDiv, so a size handed across and back comes out unchanged.

#include <cstdint>

namespace com {

constexpr int32_t kHimetricPerInch = 2540;

// a * b / c with a 64-bit intermediate, rounded to nearest (halves away from
// zero). A zero divisor or a result outside 32 bits gives -1, as MulDiv does.
int32_t mul_div(int32_t a, int32_t b, int32_t c);

inline int32_t px_to_himetric(int32_t px, int32_t ppi) {
    return mul_div(px, kHimetricPerInch, ppi);
}
inline int32_t himetric_to_px(int32_t himetric, int32_t ppi) {
    return mul_div(himetric, ppi, kHimetricPerInch);
}

} // namespace com
