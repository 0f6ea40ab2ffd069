#pragma once

// A placement's colour transform in the player's units: per channel a
// factor (1.0 = unchanged) and an addition in colour units (0..255),
// composed down the display list, and the one conversion of the format's
// CXFORM and CXFORMWITHALPHA records into it.

#include "swf/Geometry.h"

#include <array>

namespace movie {

struct ColorTransform {
    std::array<double, 4> mult{1, 1, 1, 1}; // r, g, b, a
    std::array<double, 4> add{0, 0, 0, 0};

    // Each channel c * mult + add, clamped to 0..255; alpha too.
    swf::Rgba apply(swf::Rgba color) const;
    // True when every colour comes out fully transparent: nothing to draw.
    bool hides_everything() const { return add[3] <= -255 || (mult[3] <= 0 && add[3] <= 0); }
    bool operator==(const ColorTransform&) const = default;
};

// outer * inner applies inner first.
ColorTransform operator*(const ColorTransform& outer, const ColorTransform& inner);

// CXFORM / CXFORMWITHALPHA: 8.8 multipliers, additions as stored.
ColorTransform from_swf(const swf::ColorTransform& transform);

} // namespace movie
