/*
 * Applies, composes and converts colour transforms in floating point, so values are rounded and
 * clamped only when a colour is produced.
 */
#include "player/movie/ColorTransform.h"

#include <algorithm>
#include <cmath>

namespace movie {

swf::Rgba ColorTransform::apply(swf::Rgba color) const {
    auto channel = [this](uint8_t value, int i) {
        double const v = value * mult[i] + add[i];
        // std::clamp would pass NaN on to lround, whose result is then unspecified, so NaN becomes
        // 0 first.
        return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 255.0)));
    };
    return {channel(color.r, 0), channel(color.g, 1), channel(color.b, 2), channel(color.a, 3)};
}

ColorTransform operator*(const ColorTransform& outer, const ColorTransform& inner) {
    ColorTransform result;
    for (int i = 0; i < 4; ++i) {
        result.mult[i] = outer.mult[i] * inner.mult[i];
        // The outer factor scales the inner addition too: factor 2, addition 20 under 0.5 and 10
        // gives 1 and 20, so 100 becomes 120.
        result.add[i] = outer.mult[i] * inner.add[i] + outer.add[i];
    }
    return result;
}

ColorTransform from_swf(const swf::ColorTransform& t) {
    ColorTransform result;
    if (t.has_mult)
        result.mult = {t.mult_r / 256.0, t.mult_g / 256.0, t.mult_b / 256.0, t.mult_a / 256.0};
    if (t.has_add)
        result.add = {static_cast<double>(t.add_r), static_cast<double>(t.add_g),
                      static_cast<double>(t.add_b), static_cast<double>(t.add_a)};
    return result;
}

} // namespace movie
