/*
 * Keeps a COM control in step with its TWinControl side through three phases. Construction obtains
 * the object, its site and its event sink, and takes a first size. Until activation, stored state
 * is merely held, while size changes already go to the object. create_handle runs the activation,
 * which uses up the stored state and ends by recording the control's window. From then on size
 * changes also move that window and update the in-place rectangles, until destruction undoes the
 * connections.
 */
#include "platform/vcl/OleControl.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/Himetric.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/OleControlSite.h"
#include "platform/vcl/Screen.h"

#include <cstring>

namespace vcl {

using namespace com;

TOleControl::TOleControl(const OleControlClass& control_class) : m_class(control_class) {
    OleCheck(CoCreateInstance(m_class.clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IOleObject::kIid, m_ole_object.put_void()),
             "Cannot create the control " + format_guid(m_class.clsid));
    // activate calls Load or InitNew through this pointer without a null test, so a control
    // lacking the interface is turned away here.
    m_persist = m_ole_object.as<IPersistStreamInit>();
    if (!m_persist)
        throw EOleSysError(E_NOINTERFACE, "The control " + format_guid(m_class.clsid) +
                                              " does not offer IPersistStreamInit");
    m_site = make<OleControlSite>(*this);
    m_events = make<OleEventSink>(*this, m_class.event_iid);
    if (HRESULT hr = m_ole_object->SetClientSite(m_site.get()); FAILED(hr)) {
        // No destructor runs for a half-made control: the site and sink must
        // not keep pointing at it.
        m_site->detach();
        m_events->detach();
        throw EOleSysError(hr, "The control refused its client site");
    }
    size_from_extent();
}

// The object is closed while its sinks and site are still in place, and then the connections are
// taken down. Detaching matters because the control may hold its own references to the site and
// sink, which can then outlive this object.
TOleControl::~TOleControl() {
    if (m_ole_object) {
        // Closed without saving: the stored state is never written back.
        m_ole_object->Close(OLECLOSE_NOSAVE);
        disconnect_sinks();
        m_ole_object->SetClientSite(nullptr);
    }
    if (m_site)
        m_site->detach();
    if (m_events)
        m_events->detach();
    m_in_place = nullptr;
    m_persist = nullptr;
    m_ole_object = nullptr;
    free_stored_state();
}

void TOleControl::set_property(std::string_view property, const Value& value) {
    if (property != "ControlData")
        return TWinControl::set_property(property, value);
    if (value.type != ValueType::Binary)
        throw EReadError("Property ControlData takes a binary block, not " +
                         std::string(value_type_name(value.type)));
    // The type check comes first, so a value of the wrong type leaves an earlier block in place; a
    // valid one replaces it.
    free_stored_state();
    // Copied unread into a block of exactly its size. A failed copy is
    // silent: the control then starts without stored state.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, value.bytes.size());
    if (block == nullptr)
        return;
    // An empty value skips the lock and copy but still keeps the handle, so activate takes the
    // Load path and not InitNew.
    if (!value.bytes.empty()) {
        void* bytes = GlobalLock(block);
        if (bytes == nullptr) {
            GlobalFree(block);
            return;
        }
        std::memcpy(bytes, value.bytes.data(), value.bytes.size());
        GlobalUnlock(block);
    }
    m_stored_state = block;
}

// Only a change of size is put to the control; a pure move is not. A refusal restores both width
// and height but keeps the new position: from 10,10 at 100x50, a wanted 20,10 at 120x50 becomes
// 20,10 at 100x50.
void TOleControl::set_bounds(Bounds wanted) {
    Bounds const old = bounds();
    if (m_ole_object && (wanted.width != old.width || wanted.height != old.height)) {
        int const ppi = screen_pixels_per_inch();
        // At 96 pixels per inch, 96 pixels are one inch, or 2540 HIMETRIC units.
        SIZEL extent{com::px_to_himetric(wanted.width, ppi),
                     com::px_to_himetric(wanted.height, ppi)};
        if (FAILED(m_ole_object->SetExtent(DVASPECT_CONTENT, &extent))) {
            wanted.width = old.width;
            wanted.height = old.height;
        }
    }
    TWinControl::set_bounds(wanted);
    if (handle_allocated() && m_host != nullptr)
        m_host->set_window_bounds(handle(), wanted);
    if (m_in_place && parent() != nullptr) {
        Bounds const clip = parent()->client_rect();
        RECT const position{wanted.left, wanted.top, wanted.left + wanted.width,
                            wanted.top + wanted.height};
        RECT const visible{clip.left, clip.top, clip.left + clip.width, clip.top + clip.height};
        m_in_place->SetObjectRects(&position, &visible);
    }
}

// If the extent cannot be read, the current size stays. The position is kept either way.
void TOleControl::size_from_extent() {
    SIZEL extent;
    if (!m_ole_object || FAILED(m_ole_object->GetExtent(DVASPECT_CONTENT, &extent)))
        return;
    int const ppi = screen_pixels_per_inch();
    Bounds b = bounds();
    b.width = com::himetric_to_px(extent.cx, ppi);
    b.height = com::himetric_to_px(extent.cy, ppi);
    // Taken as the control gives it, not offered back.
    TWinControl::set_bounds(b);
    if (handle_allocated() && m_host != nullptr)
        m_host->set_window_bounds(handle(), b);
}

void TOleControl::create_handle(WindowHost& host) {
    if (!handle_allocated())
        activate(host);
}

void TOleControl::activate(WindowHost& host) {
    m_host = &host;
    // DoVerb below is given the parent's window handle, so the parent must get its window first.
    if (parent() == nullptr || !parent()->handle_allocated())
        throw Exception("Control " + name() + " has no parent window");

    if (m_stored_state != nullptr) {
        ComPtr<IStream> stream;
        OleCheck(CreateStreamOnHGlobal(m_stored_state, DeleteOnRelease::No, stream.put()),
                 "Cannot open the stored state of " + name());
        // The result is kept aside so that the stream is released, and then its block freed,
        // before a failure can throw. The stream was opened not to free the block itself.
        HRESULT const loaded = m_persist->Load(stream.get());
        stream = nullptr;
        free_stored_state(); // loaded or not, the block is not needed again
        OleCheck(loaded, "Control " + name() + " cannot load its stored state");
    } else {
        OleCheck(m_persist->InitNew(), "Control " + name() + " cannot start empty");
    }

    // Both sinks are optional for a control: one it does not offer is skipped.
    if (auto container = m_ole_object.as<IConnectionPointContainer>()) {
        // A failed Advise leaves no connection to undo, so the point is cleared and
        // disconnect_sinks will not call Unadvise on it.
        if (SUCCEEDED(container->FindConnectionPoint(m_class.event_iid, m_event_point.put())) &&
            FAILED(m_event_point->Advise(m_events->identity(), &m_event_cookie)))
            m_event_point = nullptr;
        if (SUCCEEDED(container->FindConnectionPoint(IPropertyNotifySink::kIid,
                                                     m_property_point.put())) &&
            FAILED(m_property_point->Advise(m_site->identity(), &m_property_cookie)))
            m_property_point = nullptr;
    }

    // Read after loading, since the stored state may have changed the extent, and before DoVerb,
    // which is given the resulting rectangle.
    size_from_extent();

    Bounds const b = bounds();
    RECT const position{b.left, b.top, b.left + b.width, b.top + b.height};
    OleCheck(m_ole_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site.get(), 0,
                                  parent()->handle(), &position),
             "Control " + name() + " cannot be activated in place");
    m_in_place = m_ole_object.as<IOleInPlaceObject>();
    HWND window = kNoWindow;
    if (!m_in_place || FAILED(m_in_place->GetWindow(&window)) || window == kNoWindow)
        throw EOleSysError(OLE_E_NOWINDOW, "The active control " + name() + " has no window");
    // Set last: until a handle is recorded, size changes made during activation are not passed to
    // the host window.
    set_handle(window);
}

void TOleControl::disconnect_sinks() {
    if (m_event_point)
        m_event_point->Unadvise(m_event_cookie);
    if (m_property_point)
        m_property_point->Unadvise(m_property_cookie);
    m_event_point = nullptr;
    m_property_point = nullptr;
}

void TOleControl::free_stored_state() {
    if (m_stored_state != nullptr)
        GlobalFree(m_stored_state);
    m_stored_state = nullptr;
}

} // namespace vcl
