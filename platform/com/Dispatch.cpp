/*
 * Builds VARIANTs whose tag matches the member filled in, and reads call arguments back by
 * position.
 */
#include "platform/com/Dispatch.h"

namespace com {

VARIANT variant_from_int(int32_t value) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

VARIANT variant_from_bool(bool value) {
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

VARIANT variant_from_string(std::u16string value) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = std::move(value);
    return v;
}

const VARIANT* dispatch_argument(const DISPPARAMS& params, UINT index) {
    if (params.rgvarg == nullptr || index >= params.cArgs)
        return nullptr;
    // With three arguments, index 0 reads slot 2; the check above keeps the unsigned subtraction
    // from wrapping.
    return &params.rgvarg[params.cArgs - 1 - index];
}

} // namespace com
