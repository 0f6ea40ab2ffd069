#pragma once

// The elementary functions the player draws and computes with, in double
// arithmetic of our own (additions, multiplications, divisions and square
// roots only, each rounded once as IEEE 754 says), so that every build gets
// the very same results: the C libraries differ in the last bit of sin,
// cos, atan2, acos and hypot (glibc on Linux, mingw-w64's on Windows,
// musl's in the browser), and a last bit can move an edge of the picture
// by a pixel. Within an ulp or so of the exact value; infinities and NaNs
// as the C library gives them.

namespace base {

// Exact argument reduction for |x| below about 800,000 radians; beyond,
// a coarser one, still the same on every build.
double sin(double x);
double cos(double x);
double atan2(double y, double x);
double acos(double x);
// Without overflow or underflow on the way.
double hypot(double x, double y);

} // namespace base
