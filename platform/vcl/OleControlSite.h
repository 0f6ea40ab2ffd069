#pragma once

// The COM objects a TOleControl shows its control: the client site (with
// in-place site, ambient properties and property-change sink) and the event
// sink. Both point back at the TOleControl without holding it; the control
// detaches them as it goes, after which they answer without reaching it.

#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/OleObject.h"
#include "platform/com/PropertyNotifySink.h"

namespace vcl {

class TOleControl;

class OleControlSite final : public com::ComObject<com::IOleClientSite, com::IOleInPlaceSite,
                                                   com::IDispatch, com::IPropertyNotifySink> {
  public:
    explicit OleControlSite(TOleControl& control) : m_control(&control) {}
    void detach() { m_control = nullptr; }

    // IOleClientSite
    com::HRESULT SaveObject() override { return com::S_OK; }
    com::HRESULT ShowObject() override { return com::S_OK; }
    com::HRESULT RequestNewObjectLayout() override;

    // IOleWindow, IOleInPlaceSite
    com::HRESULT GetWindow(com::HWND* window) override;
    com::HRESULT CanInPlaceActivate() override;
    com::HRESULT OnInPlaceActivate() override;
    com::HRESULT OnUIActivate() override { return com::S_OK; }
    com::HRESULT GetWindowContext(com::RECT* position, com::RECT* clip) override;
    com::HRESULT OnUIDeactivate() override { return com::S_OK; }
    com::HRESULT OnInPlaceDeactivate() override;
    com::HRESULT OnPosRectChange(const com::RECT* position) override;

    // IDispatch: the ambient properties
    com::HRESULT Invoke(com::DISPID member, const com::IID& iid, com::LCID locale, com::WORD flags,
                        const com::DISPPARAMS* params, com::VARIANT* result) override;

    // IPropertyNotifySink
    com::HRESULT OnChanged(com::DISPID property) override;
    com::HRESULT OnRequestEdit(com::DISPID) override { return com::S_OK; }

  private:
    TOleControl* m_control;
};

// Answers the control's event interface with its IDispatch.
class OleEventSink final : public com::ComObject<com::IDispatch> {
  public:
    OleEventSink(TOleControl& control, const com::IID& event_iid)
        : m_control(&control), m_event_iid(event_iid) {}
    void detach() { m_control = nullptr; }

    com::HRESULT Invoke(com::DISPID member, const com::IID& iid, com::LCID locale, com::WORD flags,
                        const com::DISPPARAMS* params, com::VARIANT* result) override;

  private:
    void* query_other(const com::IID& iid) override {
        return iid == m_event_iid ? static_cast<com::IDispatch*>(this) : nullptr;
    }

    TOleControl* m_control;
    com::IID m_event_iid;
};

} // namespace vcl
