#pragma once

// Stand-in for in-place activation: the control's window (IOleWindow), the
// active control (IOleInPlaceObject) and the container's side
// (IOleInPlaceSite). The container here offers no tool space, no frame and no
// menu to merge, so GetWindowContext gives only the rectangles. Left out:
// context help, undo, UI-active frames and documents.

#include "platform/com/Unknown.h"

namespace com {

class IOleWindow : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{00000114-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    // E_FAIL (or kNoWindow) when there is no window yet.
    virtual HRESULT GetWindow(HWND* window) = 0;
};

class IOleInPlaceObject : public IOleWindow {
  public:
    static constexpr IID kIid = make_guid("{00000113-0000-0000-C000-000000000046}");
    using Base = IOleWindow;

    virtual HRESULT InPlaceDeactivate() = 0;
    virtual HRESULT UIDeactivate() = 0;
    // The control's bounds and visible part, in the parent's client pixels.
    virtual HRESULT SetObjectRects(const RECT* position, const RECT* clip) = 0;
};

class IOleInPlaceSite : public IOleWindow {
  public:
    static constexpr IID kIid = make_guid("{00000119-0000-0000-C000-000000000046}");
    using Base = IOleWindow;

    // S_OK to allow activation, S_FALSE to refuse it.
    virtual HRESULT CanInPlaceActivate() = 0;
    virtual HRESULT OnInPlaceActivate() = 0;
    virtual HRESULT OnUIActivate() = 0;
    virtual HRESULT GetWindowContext(RECT* position, RECT* clip) = 0;
    virtual HRESULT OnUIDeactivate() = 0;
    virtual HRESULT OnInPlaceDeactivate() = 0;
    // The control moved or resized itself to `position`.
    virtual HRESULT OnPosRectChange(const RECT* position) = 0;
};

} // namespace com
