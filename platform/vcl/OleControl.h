#pragma once

// Stand-in for TOleControl, the library's host for an ActiveX control.
// Constructed, it creates the control (CoCreateInstance for IOleObject, which
// must also offer IPersistStreamInit) and hands it the client site. Sizes are
// offered to the control as extents (HIMETRIC) before they are taken; a size
// the control refuses is not taken. The stored ControlData is copied unread
// into a memory block of exactly its size. When its window is to be made,
// the control loads that block through a stream (or starts empty with
// InitNew), the block is freed, the event and property-change sinks are
// connected, the size is read back from the control's extent, and the
// control is activated in place inside the parent window; the control's own
// window becomes this control's window. Destroyed, it closes the control
// without saving, disconnects the sinks, takes the site back and releases it.
//
// The host runs in user mode (the ambient UserMode is true), offers no tool
// space and no menu to merge, and answers a request for a new size by
// re-reading the extent. Left out: design mode, property pages, verbs other
// than in-place activation, licensing, windowless controls.

#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/GlobalMemory.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class OleControlSite;
class OleEventSink;

// What a TOleControl subclass adds: which control it hosts.
struct OleControlClass {
    com::CLSID clsid;
    com::IID event_iid; // the control's event dispinterface
};

class TOleControl : public TWinControl {
  public:
    ~TOleControl() override;

    void set_property(std::string_view property, const Value& value) override;
    void set_bounds(Bounds bounds) override;
    void create_handle(WindowHost& host) override;

    com::IOleObject* ole_object() const { return m_ole_object.get(); }
    // Whether a stored state is held for the control's load.
    bool has_stored_state() const { return m_stored_state != nullptr; }
    bool in_place_active() const { return m_in_place_active; }

  protected:
    // Throws EOleSysError when the control cannot be created or lacks
    // IPersistStreamInit. COM must be initialised on this thread.
    explicit TOleControl(const OleControlClass& control_class);

    // An event from the control. No handler is bound by default, so events
    // are dropped.
    virtual void on_event(com::DISPID, const com::DISPPARAMS&) {}
    virtual void on_property_changed(com::DISPID) {}

  private:
    friend class OleControlSite;
    friend class OleEventSink;

    // Takes the control's extent as this control's size.
    void size_from_extent();
    void activate(WindowHost& host);
    void disconnect_sinks();
    void free_stored_state();

    OleControlClass m_class;
    com::ComPtr<com::IOleObject> m_ole_object;
    com::ComPtr<com::IPersistStreamInit> m_persist;
    com::ComPtr<com::IOleInPlaceObject> m_in_place;
    com::ComPtr<OleControlSite> m_site;
    com::ComPtr<OleEventSink> m_events;
    com::ComPtr<com::IConnectionPoint> m_event_point;
    com::ComPtr<com::IConnectionPoint> m_property_point;
    com::DWORD m_event_cookie = 0;
    com::DWORD m_property_cookie = 0;
    com::HGLOBAL m_stored_state = nullptr;
    WindowHost* m_host = nullptr;
    bool m_in_place_active = false;
};

} // namespace vcl
