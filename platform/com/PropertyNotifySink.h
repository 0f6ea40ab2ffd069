#pragma once

// Stand-in for IPropertyNotifySink, the container's sink for a control's
// property changes. Complete: the platform's interface has these two methods.

#include "platform/com/Unknown.h"

namespace com {

class IPropertyNotifySink : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{9BFBBC02-EFF1-101A-84ED-00AA00341D07}");
    using Base = IUnknown;

    virtual HRESULT OnChanged(DISPID property) = 0;
    // S_OK lets the property change, S_FALSE refuses it.
    virtual HRESULT OnRequestEdit(DISPID property) = 0;
};

} // namespace com
