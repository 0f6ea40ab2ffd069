/*
 * Checks a 32-bit multiply-and-divide that rounds to nearest, and the conversions between pixels
 * and himetric units, 2540 to the inch, which must undo each other.
 */
#include "platform/com/Himetric.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct MulDivCase {
    int32_t a, b, c, expected;
};

TEST(ComHimetric, MulDivRoundsToNearestLikeThePlatform) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const MulDivCase cases[] = {
        {400, 2540, 96, 10583}, // 10583.33
        {10583, 96, 2540, 400}, // 399.99
        {1, 1, 2, 1},           // halves round away from zero
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {-3, 1, 2, -2},
        {2, 1, 3, 1},
        {-2, 1, 3, -1},
        {1, 1, 3, 0},
        {10, 1, -3, -3}, // a negative divisor flips the sign
        {-10, 1, -3, 3},
        {-5, -7, 2, 18},          // 17.5
        {5, 1, 0, -1},            // division by zero
        {kMax, kMax, kMax, kMax}, // the product needs 64 bits
        {kMax, 2, 1, -1},         // result does not fit 32 bits
    };
    // The value -1 reports a zero divisor or an overflow, yet it is also a true quotient, as for
    // -1 * 1 / 2, so a caller cannot tell them apart by the result.
    for (const auto& c : cases)
        EXPECT_EQ(com::mul_div(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
}

TEST(ComHimetric, StoredExtentIsThePlayersFourHundredPixels) {
    EXPECT_EQ(com::px_to_himetric(400, 96), 10583);
    EXPECT_EQ(com::himetric_to_px(10583, 96), 400);
}

TEST(ComHimetric, PixelsSurviveTheRoundTripAtCommonResolutions) {
    // A unit is finer than a pixel even at 192 ppi, about 13.2 to one, so being half a unit off
    // moves the way back by under 0.04 pixel.
    for (int32_t ppi : {72, 96, 120, 144, 192})
        for (int32_t px = -50; px <= 4000; ++px)
            ASSERT_EQ(com::himetric_to_px(com::px_to_himetric(px, ppi), ppi), px)
                << px << " px at " << ppi << " ppi";
}

} // namespace
