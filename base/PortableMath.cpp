#include "base/PortableMath.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace base {

namespace {

// pi / 2 in three parts, the first two of 33 bits: k times either is exact
// for |k| < 2^20.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kReducible = 0x1p19 * kHalfPi1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;

// Values as a rounded part and what the rounding left out.
struct Split {
    double hi;
    double lo;
};
constexpr Split kAtanHalf{0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56};
constexpr Split kAtanOne{0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55};
constexpr Split kAtanThreeHalves{0x1.f730bd281f69bp-1, 0x1.007887af0cbbdp-56};
constexpr Split kHalfPi{0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Split kPi{0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

constexpr double factorial(int n) {
    double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i; // exact up to 22!
    return f;
}

// The coefficients (-1)^k / denominator(k) of an alternating series, for
// k = first, first + 1, ...
template <std::size_t N>
constexpr std::array<double, N> alternating(int first, double (*denominator)(int)) {
    std::array<double, N> c{};
    for (std::size_t i = 0; i < N; ++i) {
        int const k = first + static_cast<int>(i);
        c[i] = (k % 2 ? -1.0 : 1.0) / denominator(k);
    }
    return c;
}

// c[0] + c[1] z + c[2] z^2 + ..., by Horner's rule.
template <std::size_t N> double polynomial(double z, const std::array<double, N>& c) {
    double p = 0;
    for (std::size_t i = N; i-- > 0;)
        p = p * z + c[i];
    return p;
}

// Taylor series in z = x^2, for |x| <= pi/4: sin(x) = x + x z S(z) to
// x^17 / 17!, cos(x) = 1 - z / 2 + z^2 C(z) to x^16 / 16!; the terms left
// out are below 2^-60 there.
constexpr auto kSinTerms = alternating<8>(1, [](int k) { return factorial(2 * k + 1); });
constexpr auto kCosTerms = alternating<7>(2, [](int k) { return factorial(2 * k); });
// atan(t) = t + t z A(z) to t^49 / 49, for |t| <= 7/16.
constexpr auto kAtanTerms = alternating<24>(1, [](int k) { return 2.0 * k + 1; });

// sin(x + t) for |x| <= pi/4 and t below half an ulp of x.
double sin_kernel(double x, double t) {
    double const z = x * x;
    return x + (x * z * polynomial(z, kSinTerms) + t * (1 - 0.5 * z));
}

// cos(x + t) likewise; 1 - x^2 / 2 is carried with its rounding error,
// which is what keeps the result within an ulp.
double cos_kernel(double x, double t) {
    double const z = x * x;
    double const half = 0.5 * z;
    double const w = 1 - half;
    return w + (((1 - w) - half) + (z * z * polynomial(z, kCosTerms) - x * t));
}

// x as y + t + quadrant * pi / 2, |y| <= about pi / 4.
struct Reduced {
    double y;
    double t;
    int quadrant;
};

Reduced reduce(double x) {
    if (std::fabs(x) <= kQuarterPi)
        return {x, 0, 0};
    if (!(std::fabs(x) < kReducible))
        x = std::fmod(x, kTwoPi); // exact, though 2 pi is not
    double const k = std::nearbyint(x * kTwoOverPi);
    double const r = x - k * kHalfPi1; // exact: both products are, and r is near
    double const w = -(k * kHalfPi2);
    double const hi = r + w;
    double const back = hi - r;
    double const t = ((r - (hi - back)) + (w - back)) - k * kHalfPi3;
    double const y = hi + t;
    return {y, t - (y - hi), static_cast<int>(static_cast<long long>(k) & 3)};
}

// atan(t) - t for |t| <= 7/16.
double atan_rest(double t) {
    double const z = t * t;
    return t * z * polynomial(z, kAtanTerms);
}

// atan(c) + atan(t), where t = (x - c) / (1 + x c).
double atan_beside(Split at, double t) {
    return at.hi + ((atan_rest(t) + at.lo) + t);
}

double atan_of_positive(double x) {
    if (x < 7.0 / 16)
        return x + atan_rest(x);
    if (x < 11.0 / 16)
        return atan_beside(kAtanHalf, (2 * x - 1) / (2 + x));
    if (x < 19.0 / 16)
        return atan_beside(kAtanOne, (x - 1) / (x + 1));
    if (x < 39.0 / 16)
        return atan_beside(kAtanThreeHalves, (2 * x - 3) / (2 + 3 * x));
    if (x < 0x1p66)
        return atan_beside(kHalfPi, -1 / x);
    return kHalfPi.hi;
}

// x * x as its rounded value and the rest, exactly (Dekker's product).
Split square(double x) {
    double const c = 0x1p27 + 1;
    double const spread = c * x;
    double const high = spread - (spread - x);
    double const low = x - high;
    double const p = x * x;
    return {p, ((high * high - p) + 2 * high * low) + low * low};
}

} // namespace

double sin(double x) {
    if (!std::isfinite(x))
        return x - x;
    if (std::fabs(x) < 0x1p-27)
        return x; // x^3 / 6 is below half an ulp
    Reduced const r = reduce(x);
    switch (r.quadrant) {
    case 0:
        return sin_kernel(r.y, r.t);
    case 1:
        return cos_kernel(r.y, r.t);
    case 2:
        return -sin_kernel(r.y, r.t);
    default:
        return -cos_kernel(r.y, r.t);
    }
}

double cos(double x) {
    if (!std::isfinite(x))
        return x - x;
    if (std::fabs(x) < 0x1p-27)
        return 1;
    Reduced const r = reduce(x);
    switch (r.quadrant) {
    case 0:
        return cos_kernel(r.y, r.t);
    case 1:
        return -sin_kernel(r.y, r.t);
    case 2:
        return -cos_kernel(r.y, r.t);
    default:
        return sin_kernel(r.y, r.t);
    }
}

double atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y))
        return x + y;
    if (y == 0)
        return std::signbit(x) ? std::copysign(kPi.hi, y) : y;
    if (x == 0)
        return std::copysign(kHalfPi.hi, y);
    if (std::isinf(x)) {
        if (std::isinf(y))
            return std::copysign(x > 0 ? kQuarterPi : kThreeQuarterPi, y);
        return x > 0 ? std::copysign(0.0, y) : std::copysign(kPi.hi, y);
    }
    if (std::isinf(y))
        return std::copysign(kHalfPi.hi, y);
    double const a = atan_of_positive(std::fabs(y / x));
    return std::copysign(x > 0 ? a : kPi.hi - (a - kPi.lo), y);
}

double acos(double x) {
    if (std::isnan(x))
        return x;
    if (std::fabs(x) > 1)
        return std::numeric_limits<double>::quiet_NaN();
    return base::atan2(std::sqrt((1 - x) * (1 + x)), x);
}

double hypot(double x, double y) {
    double a = std::fabs(x);
    double b = std::fabs(y);
    if (std::isinf(a) || std::isinf(b))
        return std::numeric_limits<double>::infinity();
    if (std::isnan(a) || std::isnan(b))
        return a + b;
    if (a < b)
        std::swap(a, b);
    if (b < a * 0x1p-30)
        return a; // (b / a)^2 / 2 is below half an ulp
    // Scaled by a power of two (exact) where the squares would leave the range.
    double scale = 1;
    if (a > 0x1p500) {
        a *= 0x1p-600;
        b *= 0x1p-600;
        scale = 0x1p600;
    } else if (a < 0x1p-500) {
        a *= 0x1p600;
        b *= 0x1p600;
        scale = 0x1p-600;
    }
    Split const aa = square(a);
    Split const bb = square(b);
    double const sum = aa.hi + bb.hi;
    double const rest = ((aa.hi - sum) + bb.hi) + (aa.lo + bb.lo);
    double h = std::sqrt(sum);
    // One Newton step on the exact sum of squares.
    Split const hh = square(h);
    h += (((sum - hh.hi) - hh.lo) + rest) / (2 * h);
    return h * scale;
}

} // namespace base
