#pragma once

// Stand-in for IUnknown, the root of every COM interface: reference counting
// and QueryInterface. Each interface here names its IID as `kIid` and the
// interface it extends as `Base`, so implementations can answer
// QueryInterface for the whole chain without a table written by hand.
// Left out: aggregation (no object here can be aggregated).

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Types.h"

#include <type_traits>

namespace com {

class IUnknown {
  public:
    static constexpr IID kIid = make_guid("{00000000-0000-0000-C000-000000000046}");
    using Base = void;

    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    // Objects go away through Release, never through delete on an interface.
    ~IUnknown() = default;
};

// Whether `iid` names Interface or one of the interfaces it extends.
template <typename Interface> constexpr bool interface_answers(const IID& iid) {
    if (iid == Interface::kIid)
        return true;
    if constexpr (std::is_void_v<typename Interface::Base>)
        return false;
    else
        return interface_answers<typename Interface::Base>(iid);
}

} // namespace com
