/*
 * Plays the container's counterpart in tests: the player answers a container's calls and writes
 * most of the significant ones into a log the test owns, so that a test can compare both the calls
 * and their order. Faults chosen at construction make single steps fail, and are consulted after
 * the call has been logged. The site given to SetClientSite is kept and is the one DoVerb later
 * activates through, so a container must set it first. What Load, SetExtent and DoVerb receive
 * stays in public fields for the test to inspect. The second class offers only the basic object
 * interface and records nothing.
 */
#pragma once

// Stand-ins for the player control, registered under its class id by tests
// of the library and of the program: one that records what its container
// asks of it and fails where a test tells it to, and one without
// IPersistStreamInit. Header only: the tests of every target use it.

#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyNotifySink.h"

#include <cstdint>
#include <string>
#include <vector>

namespace support {

using namespace com;

constexpr CLSID kPlayerClass = make_guid("{D27CDB6E-AE6D-11CF-96B8-444553540000}");
constexpr IID kPlayerEvents = make_guid("{D27CDB6D-AE6D-11CF-96B8-444553540000}");
// The handle GetWindow reports; no window is created behind it, so it is good only for comparing.
constexpr HWND kPlayerWindow{77};

// What a test makes the control do wrong.
struct PlayerFaults {
    bool refuse_extent = false;
    // Load still reads the whole stream and then returns E_FAIL.
    bool fail_load = false;
    bool fail_verb = false;
    // GetWindow then yields kNoWindow along with E_FAIL.
    bool no_window = false;
};

// Holds the log by reference, so the log must outlive the last reference to the player, whose
// destructor still writes to it.
class FakePlayer final : public ComObject<IOleObject, IPersistStreamInit, IOleInPlaceObject,
                                          IConnectionPointContainer> {
  public:
    explicit FakePlayer(std::vector<std::string>& log, PlayerFaults faults = {})
        : m_log(log), m_faults(faults),
          m_events(make<ConnectionPoint<IDispatch>>(kPlayerEvents, this)),
          m_changes(make<ConnectionPoint<IPropertyNotifySink>>(IPropertyNotifySink::kIid, this)) {}
    ~FakePlayer() override {
        // The connection points are counted objects that others may still hold after the player is
        // gone, so their way back to it is cut here.
        m_events->detach_container();
        m_changes->detach_container();
        m_log.push_back("player destroyed");
    }

    HRESULT SetClientSite(IOleClientSite* site) override {
        // Removing the site also logs how many sinks remain on both points together: one left
        // connected gives "SetClientSite(null), sinks 1", which shows whether the container
        // disconnected them first.
        m_log.push_back(site ? "SetClientSite"
                             : "SetClientSite(null), sinks " +
                                   std::to_string(m_events->connection_count() +
                                                  m_changes->connection_count()));
        m_site = ComPtr<IOleClientSite>::retain(site);
        return S_OK;
    }
    // The temporary pointer takes a reference of its own and detach passes it to the caller, who
    // must release it; m_site keeps its own.
    HRESULT GetClientSite(IOleClientSite** site) override {
        *site = ComPtr<IOleClientSite>(m_site).detach();
        return S_OK;
    }
    HRESULT Close(DWORD option) override {
        m_log.push_back("Close " + std::to_string(option));
        return S_OK;
    }
    // Activates through the stored site, not the one passed in, asking permission before
    // announcing the activation and fetching the rectangles. The attempt is logged ahead of every
    // failure; verb -5 in window 7 over a 550 by 400 area reads "DoVerb -5 in 7 at 0,0,550,400".
    HRESULT DoVerb(LONG verb, const MSG*, IOleClientSite*, LONG, HWND parent,
                   const RECT* r) override {
        m_log.push_back("DoVerb " + std::to_string(verb) + " in " +
                        std::to_string(static_cast<uint32_t>(parent)) + " at " +
                        std::to_string(r->left) + "," + std::to_string(r->top) + "," +
                        std::to_string(r->right) + "," + std::to_string(r->bottom));
        if (m_faults.fail_verb)
            return E_FAIL;
        auto site = m_site.as<IOleInPlaceSite>();
        if (!site || site->CanInPlaceActivate() != S_OK)
            return E_FAIL;
        site->OnInPlaceActivate();
        RECT position, clip;
        site->GetWindowContext(&position, &clip);
        clip_seen = clip;
        return S_OK;
    }
    HRESULT SetExtent(DWORD, const SIZEL* size) override {
        m_log.push_back("SetExtent " + std::to_string(size->cx) + "x" + std::to_string(size->cy));
        // A refused size leaves the earlier extent in place, so GetExtent goes on reporting that
        // one.
        if (m_faults.refuse_extent)
            return E_FAIL;
        extent = *size;
        return S_OK;
    }
    HRESULT GetExtent(DWORD, SIZEL* size) override {
        m_log.push_back("GetExtent");
        *size = extent;
        return S_OK;
    }

    HRESULT GetClassID(CLSID* clsid) override {
        *clsid = kPlayerClass;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(IStream* stream) override {
        m_log.push_back("Load");
        uint8_t buffer[256];
        ULONG got = 0;
        // Reads until a round brings nothing: 600 bytes arrive as 256, 256, 88 and then 0. The
        // bytes are appended, so a second Load adds to those of the first.
        do {
            stream->Read(buffer, sizeof buffer, &got);
            loaded.insert(loaded.end(), buffer, buffer + got);
        } while (got > 0);
        return m_faults.fail_load ? E_FAIL : S_OK;
    }
    HRESULT Save(IStream*, ClearDirty) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(uint64_t*) override { return E_NOTIMPL; }
    HRESULT InitNew() override {
        m_log.push_back("InitNew");
        return S_OK;
    }

    HRESULT GetWindow(HWND* window) override {
        *window = m_faults.no_window ? kNoWindow : kPlayerWindow;
        return m_faults.no_window ? E_FAIL : S_OK;
    }
    HRESULT InPlaceDeactivate() override { return S_OK; }
    HRESULT UIDeactivate() override { return S_OK; }
    HRESULT SetObjectRects(const RECT*, const RECT*) override { return S_OK; }

    // Only a successful lookup is logged. The point goes out with its own reference for the
    // caller, and an unknown interface leaves null in `point`.
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override {
        *point = nullptr;
        if (iid == kPlayerEvents)
            *point = ComPtr<IConnectionPoint>(m_events).detach();
        else if (iid == IPropertyNotifySink::kIid)
            *point = ComPtr<IConnectionPoint>(m_changes).detach();
        if (*point != nullptr)
            m_log.push_back(iid == kPlayerEvents ? "FindConnectionPoint events"
                                                 : "FindConnectionPoint changes");
        return *point != nullptr ? S_OK : CONNECT_E_NOCONNECTION;
    }

    // Lets a test reach the sinks the container connected; the reference is borrowed and lasts as
    // long as the player.
    ConnectionPoint<IDispatch>& events() { return *m_events; }
    ConnectionPoint<IPropertyNotifySink>& changes() { return *m_changes; }
    // Borrowed without a new reference; null before a site is set and after it is removed.
    IOleClientSite* site() const { return m_site.get(); }

    SIZEL extent{5000, 5000};
    std::vector<uint8_t> loaded;
    // Meaningful only after a DoVerb that returned S_OK.
    RECT clip_seen;

  private:
    std::vector<std::string>& m_log;
    PlayerFaults m_faults;
    ComPtr<ConnectionPoint<IDispatch>> m_events;
    ComPtr<ConnectionPoint<IPropertyNotifySink>> m_changes;
    ComPtr<IOleClientSite> m_site;
};

// A control without IPersistStreamInit.
class PlayerWithoutPersistence final : public ComObject<IOleObject> {
  public:
    HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT GetClientSite(IOleClientSite** site) override {
        *site = nullptr;
        return E_FAIL;
    }
    HRESULT Close(DWORD) override { return S_OK; }
    HRESULT DoVerb(LONG, const MSG*, IOleClientSite*, LONG, HWND, const RECT*) override {
        return S_OK;
    }
    HRESULT SetExtent(DWORD, const SIZEL*) override { return S_OK; }
    HRESULT GetExtent(DWORD, SIZEL*) override { return E_FAIL; }
};

} // namespace support
