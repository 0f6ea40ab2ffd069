#pragma once

// Stand-in for the OLE embedding interfaces between a container and an
// ActiveX control: the container's IOleClientSite and the control's
// IOleObject, with the verbs, aspects and close options used. Left out of
// IOleObject: host names, monikers, data transfer, verb enumeration, advise
// sinks, misc status and colour schemes; of IOleClientSite: monikers, the
// container and show-window notices.

#include "platform/com/Unknown.h"

namespace com {

constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_OPEN = -2;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;

constexpr DWORD DVASPECT_CONTENT = 1;

constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

class IOleClientSite : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{00000118-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    virtual HRESULT SaveObject() = 0;
    virtual HRESULT ShowObject() = 0;
    // The control wants another size: the container re-reads its extent.
    virtual HRESULT RequestNewObjectLayout() = 0;
};

class IOleObject : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{00000112-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // Null takes the site back.
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    // OLECLOSE_NOSAVE: the stored state is never written back.
    virtual HRESULT Close(DWORD save_option) = 0;
    // OLEIVERB_INPLACEACTIVATE: become active inside `parent` at `position`
    // (client coordinates of the parent, pixels).
    virtual HRESULT DoVerb(LONG verb, const MSG* message, IOleClientSite* site, LONG index,
                           HWND parent, const RECT* position) = 0;
    // Sizes in HIMETRIC; a control may refuse a size with a failure code.
    virtual HRESULT SetExtent(DWORD aspect, const SIZEL* size) = 0;
    virtual HRESULT GetExtent(DWORD aspect, SIZEL* size) = 0;
};

} // namespace com
