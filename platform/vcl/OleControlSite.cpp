/*
 * Carries an embedded control's COM calls through to the TOleControl that hosts it. Layout
 * requests end in size_from_extent, window queries are answered from the host's parent and bounds,
 * and activation is recorded in m_in_place_active. Property changes and events are passed on.
 * After detach m_control is null, so methods that use it test it first.
 */
#include "platform/vcl/OleControlSite.h"

#include "platform/vcl/OleControl.h"

namespace vcl {

using namespace com;

HRESULT OleControlSite::RequestNewObjectLayout() {
    if (m_control == nullptr)
        return E_UNEXPECTED;
    m_control->size_from_extent();
    return S_OK;
}

// The handle is cleared before the parent is examined, so a failed call still leaves a defined
// value. A parent without an allocated handle counts as failure; the call does not create its
// window.
HRESULT OleControlSite::GetWindow(HWND* window) {
    if (window == nullptr)
        return E_POINTER;
    *window = kNoWindow;
    if (m_control == nullptr || m_control->parent() == nullptr ||
        !m_control->parent()->handle_allocated())
        return E_FAIL;
    *window = m_control->parent()->handle();
    return S_OK;
}

HRESULT OleControlSite::CanInPlaceActivate() {
    return m_control != nullptr ? S_OK : S_FALSE;
}

HRESULT OleControlSite::OnInPlaceActivate() {
    if (m_control == nullptr)
        return E_UNEXPECTED;
    m_control->m_in_place_active = true;
    return S_OK;
}

HRESULT OleControlSite::GetWindowContext(RECT* position, RECT* clip) {
    if (position == nullptr || clip == nullptr)
        return E_POINTER;
    if (m_control == nullptr || m_control->parent() == nullptr)
        return E_UNEXPECTED;
    // Bounds hold a size while RECT holds edges: left 10 and width 100 give right 110.
    Bounds const b = m_control->bounds();
    Bounds const c = m_control->parent()->client_rect();
    *position = RECT{b.left, b.top, b.left + b.width, b.top + b.height};
    *clip = RECT{c.left, c.top, c.left + c.width, c.top + c.height};
    return S_OK;
}

// Succeeds after detach, unlike OnInPlaceActivate: there is no flag left to clear.
HRESULT OleControlSite::OnInPlaceDeactivate() {
    if (m_control != nullptr)
        m_control->m_in_place_active = false;
    return S_OK;
}

HRESULT OleControlSite::OnPosRectChange(const RECT*) {
    // The host decides the size: it re-reads the control's extent.
    return RequestNewObjectLayout();
}

HRESULT OleControlSite::Invoke(DISPID member, const IID&, LCID, WORD flags, const DISPPARAMS*,
                               VARIANT* result) {
    if (member == DISPID_AMBIENT_USERMODE && (flags & DISPATCH_PROPERTYGET) != 0) {
        if (result != nullptr)
            *result = variant_from_bool(true); // user mode, never design mode
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT OleControlSite::OnChanged(DISPID property) {
    if (m_control != nullptr)
        m_control->on_property_changed(property);
    return S_OK;
}

HRESULT OleEventSink::Invoke(DISPID member, const IID&, LCID, WORD, const DISPPARAMS* params,
                             VARIANT*) {
    if (m_control != nullptr) {
        // Stands in for absent arguments, because on_event is given a DISPPARAMS object, not a
        // pointer.
        DISPPARAMS const none;
        m_control->on_event(member, params != nullptr ? *params : none);
    }
    return S_OK;
}

} // namespace vcl
