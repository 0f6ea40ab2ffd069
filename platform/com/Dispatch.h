#pragma once

// Stand-in for Automation dispatch: IDispatch::Invoke with a dispatch id and
// arguments, as events and ambient properties use it. A VARIANT here owns its
// string (std::u16string in place of a BSTR) and holds only the kinds that
// cross between the host and the player: empty, 32-bit integer, boolean and
// string. Arguments in DISPPARAMS are in reverse order, last argument first,
// as the platform passes them. Left out: type information, GetIDsOfNames,
// named arguments, exception information.

#include "platform/com/Unknown.h"

#include <cstdint>
#include <string>

namespace com {

enum VARTYPE : uint16_t {
    VT_EMPTY = 0,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_BOOL = 11,
};

using VARIANT_BOOL = int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    int32_t lVal = 0;                     // VT_I4
    VARIANT_BOOL boolVal = VARIANT_FALSE; // VT_BOOL
    std::u16string bstrVal;               // VT_BSTR

    bool operator==(const VARIANT&) const = default;
};

VARIANT variant_from_int(int32_t value);
VARIANT variant_from_bool(bool value);
VARIANT variant_from_string(std::u16string value);

struct DISPPARAMS {
    const VARIANT* rgvarg = nullptr; // cArgs values, the last argument first
    UINT cArgs = 0;
};

// The argument at `index` in call order (0 = first), or null past the end.
const VARIANT* dispatch_argument(const DISPPARAMS& params, UINT index);

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;

// Standard dispatch ids the control and its container use.
constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_READYSTATECHANGE = -609;
constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

class IDispatch : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{00020400-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // `iid` is IID_NULL; `result` may be null. DISP_E_MEMBERNOTFOUND for an
    // id the object does not know.
    virtual HRESULT Invoke(DISPID member, const IID& iid, LCID locale, WORD flags,
                           const DISPPARAMS* params, VARIANT* result) = 0;
};

} // namespace com
