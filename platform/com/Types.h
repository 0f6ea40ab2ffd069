#pragma once

// Stand-in for the handful of Windows base types that the COM and OLE calls
// of the host and the player pass around. Left out: everything else of the
// Windows headers; window handles here are plain numbers that the window
// layer hands out, not pointers.

#include <cstdint>

namespace com {

using ULONG = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using WORD = uint16_t;
using LCID = uint32_t;
using DISPID = int32_t;

// A window as the window layer numbers it (its value is the window layer's
// window id); 0 is no window.
enum class HWND : uint32_t {};
inline constexpr HWND kNoWindow{0};

// The window message that caused a verb. Only ever passed as a pointer and
// never read here.
struct MSG;

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    LONG width() const { return right - left; }
    LONG height() const { return bottom - top; }
    bool operator==(const RECT&) const = default;
};

// A size; in IOleObject::SetExtent and GetExtent, HIMETRIC units.
struct SIZEL {
    LONG cx = 0;
    LONG cy = 0;
    bool operator==(const SIZEL&) const = default;
};

} // namespace com
