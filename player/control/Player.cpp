/*
 * Implements the embeddable control as a COM object that a container drives. Load or InitNew gives
 * it content once, DoVerb opens its window inside the container's site, and deactivate undoes that
 * for Close, InPlaceDeactivate and the destructor alike. m_content decides which calls are
 * allowed: activation needs it initialised, and Save needs a movie. The stage, drawer and measure
 * are built together in load_record, and the window receives plain pointers to the first two.
 */
#include "player/control/Player.h"

#include "player/control/PlayerClass.h"
#include "player/movie/LoadedMovie.h"

#include <random>

namespace control {

using namespace com;

Player::Player(ui::WindowSystem& windows) : m_window(windows) {
    auto* container = static_cast<IConnectionPointContainer*>(this);
    // The points are counted objects that a container can keep longer than the player, and they
    // refer back to it by a plain pointer; the destructor therefore has to detach them.
    m_events = make<ConnectionPoint<IDispatch>>(kPlayerEventsIid, container);
    m_property_sinks =
        make<ConnectionPoint<IPropertyNotifySink>>(IPropertyNotifySink::kIid, container);
}

Player::~Player() {
    // A player released without Close still shuts its window and tells its site.
    deactivate();
    // A container that still holds a point must not reach a player that is gone.
    m_events->detach_container();
    m_events->unadvise_all();
    m_property_sinks->detach_container();
    m_property_sinks->unadvise_all();
}

HRESULT Player::SetClientSite(IOleClientSite* site) {
    m_site = ComPtr<IOleClientSite>::retain(site);
    return S_OK;
}

// The caller receives its own reference and must release it. With no site set, the result is null
// and still S_OK.
HRESULT Player::GetClientSite(IOleClientSite** site) {
    if (site == nullptr)
        return E_POINTER;
    *site = ComPtr<IOleClientSite>(m_site).detach();
    return S_OK;
}

HRESULT Player::Close(DWORD) {
    // Nothing is ever saved back: the state the player was given stays as it was.
    deactivate();
    return S_OK;
}

HRESULT Player::DoVerb(LONG verb, const MSG*, IOleClientSite* site, LONG, HWND parent,
                       const RECT* position) {
    switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_SHOW:
    case OLEIVERB_PRIMARY:
        break;
    case OLEIVERB_HIDE:
        return S_OK;
    default:
        return OLEOBJ_E_INVALIDVERB;
    }
    // Repeating a showing verb on an open window succeeds without notifying the site or firing
    // events again.
    if (m_window.is_open())
        return S_OK;
    // Empty content passes this check: after InitNew a window can open although load_record has
    // made no stage or drawer.
    if (m_content == Content::Uninitialised)
        return E_UNEXPECTED;
    if (position == nullptr)
        return E_POINTER;
    // A site given with the verb takes precedence over the one from SetClientSite, for this
    // activation only; m_site is not changed.
    IOleClientSite* const from = site != nullptr ? site : m_site.get();
    if (from == nullptr)
        return E_UNEXPECTED;
    ComPtr<IOleInPlaceSite> in_place;
    if (FAILED(from->QueryInterface(IOleInPlaceSite::kIid, in_place.put_void())) || !in_place)
        return E_NOINTERFACE;
    // A site declines with S_FALSE, which counts as a success code, so FAILED would miss the
    // refusal.
    if (in_place->CanInPlaceActivate() != S_OK)
        return E_FAIL;
    if (m_window.open(parent, *position, m_stage.get(), m_drawer.get()).is_error())
        return OLE_E_NOWINDOW;
    // Stored only once the window is open, so deactivate never reports the end of an activation
    // that did not happen.
    m_in_place_site = in_place;
    m_in_place_site->OnInPlaceActivate();
    // Loading is complete before a window can open with a movie, so progress 100 and the complete
    // state are reported together here.
    if (m_content == Content::Movie) {
        fire_event(*m_events, kDispidProgress, {variant_from_int(100)});
        fire_event(*m_events, kDispidReadyStateChange, {variant_from_int(kReadyStateComplete)});
    }
    return S_OK;
}

HRESULT Player::SetExtent(DWORD aspect, const SIZEL* size) {
    if (size == nullptr)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT || size->cx <= 0 || size->cy <= 0)
        return E_INVALIDARG;
    // Kept in HIMETRIC units for GetExtent and Save. The window itself is sized by SetObjectRects.
    m_extent = *size;
    return S_OK;
}

HRESULT Player::GetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return E_INVALIDARG;
    *size = m_extent;
    return S_OK;
}

HRESULT Player::GetClassID(CLSID* clsid) {
    if (clsid == nullptr)
        return E_POINTER;
    *clsid = kPlayerClassId;
    return S_OK;
}

// A failed Load leaves the content Uninitialised, so Load or InitNew may be called again;
// m_load_error keeps the reason that the HRESULT cannot carry.
HRESULT Player::Load(IStream* stream) {
    if (stream == nullptr)
        return E_POINTER;
    if (m_content != Content::Uninitialised)
        return E_UNEXPECTED;
    // The record says its own lengths, but only after its header has been
    // checked; read everything the stream has, then let the reader judge.
    std::vector<uint8_t> record;
    uint8_t chunk[16384];
    for (;;) {
        ULONG got = 0;
        HRESULT const hr = stream->Read(chunk, sizeof chunk, &got);
        if (FAILED(hr)) {
            m_load_error = "the stored state cannot be read: " + describe_hresult(hr);
            return hr;
        }
        record.insert(record.end(), chunk, chunk + got);
        // Checked after each chunk, so an endless stream is dropped at most one chunk past the
        // limit. A record of exactly kMaxStoredState bytes is still accepted.
        if (record.size() > kMaxStoredState) {
            m_load_error = "the stored state is too large";
            return E_FAIL;
        }
        // A short read marks the end of the stream. When the length is an exact multiple of 16384,
        // one further read returning 0 bytes ends the loop.
        if (got < sizeof chunk)
            break;
    }
    if (auto loaded = load_record(record); loaded.is_error()) {
        m_load_error = loaded.error().describe();
        return E_FAIL;
    }
    m_load_error.clear();
    return S_OK;
}

// Both the record and the movie are parsed before any member is assigned, so an error returns with
// the player unchanged.
base::Status Player::load_record(std::span<const uint8_t> record) {
    state::PlayerState loaded = TRY(state::read_record(record));
    // Movie offsets in errors count from the record's first byte.
    auto movie = movie::load_movie_bytes(loaded.movie);
    if (movie.is_error()) {
        base::Error error = movie.error();
        // The movie follows the header, so an error at movie byte 10 is reported at
        // kRecordHeaderSize + 10.
        error.offset += state::kRecordHeaderSize;
        return error;
    }
    // The original bytes are kept because Save writes them back, not something rebuilt from the
    // parsed movie.
    m_movie_bytes = std::move(loaded.movie);
    m_settings = loaded.settings;
    m_extent = SIZEL{m_settings.width_himetric, m_settings.height_himetric};
    std::shared_ptr<const movie::Movie> shared = movie.release_value();
    m_drawer = std::make_unique<picture::FrameDrawer>(*shared);
    m_measure = std::make_unique<picture::FieldMeasure>(*shared);
    // The stage takes over `shared` last, since the drawer and the measure above are still built
    // from it.
    m_stage = std::make_unique<stage::Stage>(std::move(shared), std::random_device{}());
    // The stage gets a bare pointer; m_measure remains the owner and must stay alive while the
    // stage uses it.
    m_stage->set_text_measure(m_measure.get());
    m_stage->take_errors();
    m_content = Content::Movie;
    return {};
}

HRESULT Player::Save(IStream* stream, ClearDirty) {
    if (stream == nullptr)
        return E_POINTER;
    if (m_content != Content::Movie)
        return E_UNEXPECTED;
    // Works on a copy, so the current extent goes into the record while m_settings stays as
    // loaded.
    state::PlayerSettings settings = m_settings;
    settings.width_himetric = m_extent.cx;
    settings.height_himetric = m_extent.cy;
    std::vector<uint8_t> const record = state::write_record(m_movie_bytes, settings);
    ULONG written = 0;
    HRESULT const hr = stream->Write(record.data(), static_cast<ULONG>(record.size()), &written);
    if (FAILED(hr))
        return hr;
    // A stream may report success after taking only part of the data; that counts as a full
    // medium, not as a saved state.
    return written == record.size() ? S_OK : STG_E_MEDIUMFULL;
}

// Adds up the record's three parts: header, movie and property block. Without a movie the size is
// 0 and the call still succeeds.
HRESULT Player::GetSizeMax(uint64_t* size) {
    if (size == nullptr)
        return E_POINTER;
    *size = m_content == Content::Movie
                ? state::kRecordHeaderSize + m_movie_bytes.size() + state::kPropertyBlockSize
                : 0;
    return S_OK;
}

// Shares its guard with Load: whichever succeeds first settles the content, and the other is
// refused afterwards.
HRESULT Player::InitNew() {
    if (m_content != Content::Uninitialised)
        return E_UNEXPECTED;
    m_content = Content::Empty;
    return S_OK;
}

HRESULT Player::GetWindow(HWND* window) {
    if (window == nullptr)
        return E_POINTER;
    *window = HWND{static_cast<uint32_t>(m_window.id())};
    // The handle is written even when the window is closed, so callers have to go by the result.
    return m_window.is_open() ? S_OK : E_FAIL;
}

HRESULT Player::InPlaceDeactivate() {
    deactivate();
    return S_OK;
}

HRESULT Player::SetObjectRects(const RECT* position, const RECT*) {
    if (position == nullptr)
        return E_POINTER;
    if (position->width() < 0 || position->height() < 0)
        return E_INVALIDARG;
    // RECT holds edges, while the window takes an origin and a size: left 10 and right 110 become
    // x 10 and width 100.
    m_window.set_bounds(
        ui::Rect{position->left, position->top, position->width(), position->height()});
    return S_OK;
}

HRESULT Player::FindConnectionPoint(const IID& iid, IConnectionPoint** point) {
    if (point == nullptr)
        return E_POINTER;
    *point = nullptr;
    // Copying the ComPtr before detaching gives the caller a reference of its own and leaves the
    // player's in place.
    if (iid == kPlayerEventsIid)
        *point = ComPtr<ConnectionPoint<IDispatch>>(m_events).detach();
    else if (iid == IPropertyNotifySink::kIid)
        *point = ComPtr<ConnectionPoint<IPropertyNotifySink>>(m_property_sinks).detach();
    return *point != nullptr ? S_OK : CONNECT_E_NOCONNECTION;
}

void Player::deactivate() {
    m_window.close();
    // The site is moved out of the member before it is called, so a second deactivate, even one
    // made from within OnInPlaceDeactivate, does not notify it again.
    if (ComPtr<IOleInPlaceSite> site = std::move(m_in_place_site))
        site->OnInPlaceDeactivate();
}

std::unique_ptr<ClassRegistration> register_player_class(ui::WindowSystem& windows) {
    // The factory captures `windows` by reference, so the window system must outlive the
    // registration and any use of the factory.
    return std::make_unique<ClassRegistration>(
        kPlayerClassId, make_class_factory([&windows](const IID& iid, void** object) {
            // The local reference ends on return: the player lives on through the interface handed
            // out, or is destroyed at once if QueryInterface fails.
            auto player = make<Player>(windows);
            return player->QueryInterface(iid, object);
        }));
}

} // namespace control
