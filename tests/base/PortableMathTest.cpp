// The elementary functions of our own: the same bits on every build (the
// table below is what the Linux, the 32-bit Windows and the browser builds
// all compute; x87 arithmetic or a C library's own sin would miss it), close
// to the C library's values, and the C library's answers at the edges.

#include "base/PortableMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(PortableMath, EveryBuildComputesTheSameBits) {
    struct Angle {
        double x, sin, cos;
    };
    const Angle angles[] = {
        {0x1p-1, 0x1.eaee8744b05fp-2, 0x1.c1528065b7d5p-1},
        {-0x1.4p+0, -0x1.e5e14fe11418cp-1, 0x1.42e3dd88bd952p-2},
        {0x1.8p+1, 0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1},
        {0x1.9p+6, -0x1.03425b78c4db8p-1, 0x1.b981dbf665fdfp-1},
        {0x1.86ap+16, 0x1.24daa9c527e96p-5, -0x1.ffac3841b3da7p-1},
        {-0x1.f6a7a2955385ep+2, -0x1p+0, 0x1.60fafbfd97309p-52},
        {0x1.e848p+20, -0x1.4fb9c96938fep-1, 0x1.82908d66f77f2p-1},
    };
    for (const Angle& a : angles) {
        EXPECT_EQ(base::sin(a.x), a.sin) << std::hexfloat << "sin " << a.x;
        EXPECT_EQ(base::cos(a.x), a.cos) << std::hexfloat << "cos " << a.x;
    }
    struct Pair {
        double y, x, atan2, hypot;
    };
    const Pair pairs[] = {
        {0x1p+0, 0x1p+1, 0x1.dac670561bb4fp-2, 0x1.1e3779b97f4a8p+1},
        {-0x1.8p+1, 0x1p-2, -0x1.7cd6f6dc59db4p+0, 0x1.8154be2773526p+1},
        {0x1.999999999999ap-4, -0x1.cp+2, 0x1.904ba0292380fp+1, 0x1.c00bb3c751b56p+2},
        {-0x1p+1, -0x1p+1, -0x1.2d97c7f3321d2p+1, 0x1.6a09e667f3bcdp+1},
        {0x1.47ae147ae147bp-8, 0x1p+0, 0x1.47ad6186952b5p-8, 0x1.0000d1b6c172fp+0},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(base::atan2(p.y, p.x), p.atan2) << std::hexfloat << "atan2 " << p.y << " " << p.x;
        EXPECT_EQ(base::hypot(p.y, p.x), p.hypot) << std::hexfloat << "hypot " << p.y << " " << p.x;
    }
    EXPECT_EQ(base::acos(0x1.ffffde7210be9p-1), 0x1.72ba46065af15p-10);
    EXPECT_EQ(base::acos(-0x1.3333333333333p-2), 0x1.e0200bbc96ad9p+0);
    EXPECT_EQ(base::acos(0x1.8p-1), 0x1.720a392c1d954p-1);
}

// Within a few ulps of the C library over the ranges the stroker and the
// stage use (angles of a turn or two, lengths of a picture).
TEST(PortableMath, StaysWithinAFewUlpsOfTheCLibrary) {
    auto near = [](double ours, double theirs) {
        double const ulp = std::nextafter(std::fabs(theirs), INFINITY) - std::fabs(theirs);
        return std::fabs(ours - theirs) <= 4 * ulp;
    };
    // Near a zero of sin or cos some C libraries lose relative precision
    // (x87's fsin and fcos reduce by a 66-bit pi): there, a bound on the error.
    auto bounded = [&](double ours, double theirs) {
        return near(ours, theirs) || std::fabs(ours - theirs) <= 0x1p-52;
    };
    for (int i = -4000; i <= 4000; ++i) {
        double const x = i * 0.00314159 + 0.0001 * (i % 7);
        double const y = (i % 97) * 0.731 - 30.1;
        ASSERT_TRUE(bounded(base::sin(x), std::sin(x))) << "sin " << x;
        ASSERT_TRUE(bounded(base::cos(x), std::cos(x))) << "cos " << x;
        ASSERT_TRUE(near(base::atan2(y, x), std::atan2(y, x))) << "atan2 " << y << " " << x;
        ASSERT_TRUE(near(base::hypot(x, y), std::hypot(x, y))) << "hypot " << x << " " << y;
        double const u = i / 4000.5;
        ASSERT_TRUE(near(base::acos(u), std::acos(u))) << "acos " << u;
    }
    // Far from zero the squares would overflow or vanish; the length does not.
    EXPECT_EQ(base::hypot(3e300, 4e300), 5e300);
    EXPECT_EQ(base::hypot(3e-320, 4e-320), std::hypot(3e-320, 4e-320));
}

TEST(PortableMath, EdgesAnswerAsTheCLibraryDoes) {
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(std::isnan(base::sin(inf)));
    EXPECT_TRUE(std::isnan(base::cos(-inf)));
    EXPECT_TRUE(std::isnan(base::sin(nan)));
    EXPECT_TRUE(std::signbit(base::sin(-0.0)));
    EXPECT_EQ(base::cos(0.0), 1.0);
    EXPECT_EQ(base::atan2(0.0, -1.0), std::atan2(0.0, -1.0));
    EXPECT_EQ(base::atan2(-0.0, -0.0), std::atan2(-0.0, -0.0));
    EXPECT_TRUE(std::signbit(base::atan2(-0.0, 2.0)));
    EXPECT_EQ(base::atan2(1.0, 0.0), std::atan2(1.0, 0.0));
    EXPECT_EQ(base::atan2(-inf, -inf), std::atan2(-inf, -inf));
    EXPECT_EQ(base::atan2(inf, inf), std::atan2(inf, inf));
    EXPECT_EQ(base::atan2(3.0, -inf), std::atan2(3.0, -inf));
    EXPECT_TRUE(std::isnan(base::atan2(nan, 1.0)));
    EXPECT_EQ(base::acos(1.0), 0.0);
    EXPECT_EQ(base::acos(-1.0), std::acos(-1.0));
    EXPECT_TRUE(std::isnan(base::acos(1.5)));
    EXPECT_EQ(base::hypot(-inf, nan), inf);
    EXPECT_TRUE(std::isnan(base::hypot(nan, 1.0)));
    EXPECT_EQ(base::hypot(-3.0, 0.0), 3.0);
}

} // namespace
