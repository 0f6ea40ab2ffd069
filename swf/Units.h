#pragma once

// Conversions between the format's units and pixels, in one place.

#include <cmath>
#include <cstdint>

namespace swf {

constexpr int kTwipsPerPixel = 20;
constexpr double kFixed16 = 65536.0;

constexpr double twips_to_px(int32_t twips) {
    return twips / 20.0;
}
inline int32_t px_to_twips(double px) {
    return static_cast<int32_t>(std::lround(px * 20.0));
}
constexpr double fixed_to_double(int32_t fixed) {
    return fixed / kFixed16;
}
inline int32_t double_to_fixed(double v) {
    return static_cast<int32_t>(std::lround(v * kFixed16));
}

} // namespace swf
