#pragma once

// The movie player as a component: a COM-style object that a container
// creates by the player's class id, hands its client site, loads from the
// stored player state (IPersistStreamInit::Load) and activates in place
// inside one of its windows (IOleObject::DoVerb). Active, it owns a child
// window at the bounds the container gives it, drives the movie's frame
// ticks from a timer at the movie's frame rate, draws the display list under
// "ShowAll" at device resolution whenever it changed, and routes the
// pointer (mapped back to stage pixels) and the keyboard to the stage. It
// reports its ready state and progress through the event connection point.
//
// Left out: scale modes other than "ShowAll", windowless activation, the
// player's scripting interface (settings as dispatch properties), property
// pages and context menus.

#include "platform/com/ClassRegistry.h"
#include "platform/com/ComObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyNotifySink.h"
#include "platform/ui/WindowSystem.h"
#include "player/control/PlayerWindow.h"
#include "player/picture/FieldMeasure.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/Stage.h"
#include "player/state/PlayerState.h"

#include <memory>
#include <string>

namespace control {

// A stored state larger than this is refused rather than read to the end.
inline constexpr std::size_t kMaxStoredState = 64u << 20;

class Player final : public com::ComObject<com::IOleObject, com::IPersistStreamInit,
                                           com::IOleInPlaceObject, com::IConnectionPointContainer> {
  public:
    // `windows` must outlive the player.
    explicit Player(ui::WindowSystem& windows);
    ~Player() override;

    // IOleObject
    com::HRESULT SetClientSite(com::IOleClientSite* site) override;
    com::HRESULT GetClientSite(com::IOleClientSite** site) override;
    com::HRESULT Close(com::DWORD save_option) override;
    com::HRESULT DoVerb(com::LONG verb, const com::MSG* message, com::IOleClientSite* site,
                        com::LONG index, com::HWND parent, const com::RECT* position) override;
    com::HRESULT SetExtent(com::DWORD aspect, const com::SIZEL* size) override;
    com::HRESULT GetExtent(com::DWORD aspect, com::SIZEL* size) override;

    // IPersist, IPersistStreamInit
    com::HRESULT GetClassID(com::CLSID* clsid) override;
    com::HRESULT IsDirty() override { return com::S_FALSE; }
    com::HRESULT Load(com::IStream* stream) override;
    com::HRESULT Save(com::IStream* stream, com::ClearDirty clear_dirty) override;
    com::HRESULT GetSizeMax(uint64_t* size) override;
    com::HRESULT InitNew() override;

    // IOleWindow, IOleInPlaceObject
    com::HRESULT GetWindow(com::HWND* window) override;
    com::HRESULT InPlaceDeactivate() override;
    com::HRESULT UIDeactivate() override { return com::S_OK; }
    com::HRESULT SetObjectRects(const com::RECT* position, const com::RECT* clip) override;

    // IConnectionPointContainer
    com::HRESULT FindConnectionPoint(const com::IID& iid, com::IConnectionPoint** point) override;

    // What the player holds, for the container's tests.
    stage::Stage* stage() const { return m_stage.get(); }
    const state::PlayerSettings& settings() const { return m_settings; }
    // Why the last Load failed; empty after a good one.
    const std::string& load_error() const { return m_load_error; }
    ui::WindowId window() const { return m_window.id(); }
    // Pictures drawn since activation.
    int pictures() const { return m_window.pictures(); }

  private:
    enum class Content : uint8_t { Uninitialised, Empty, Movie };

    base::Status load_record(std::span<const uint8_t> record);
    void deactivate();

    com::ComPtr<com::IOleClientSite> m_site;
    com::ComPtr<com::IOleInPlaceSite> m_in_place_site;
    com::ComPtr<com::ConnectionPoint<com::IDispatch>> m_events;
    com::ComPtr<com::ConnectionPoint<com::IPropertyNotifySink>> m_property_sinks;
    com::SIZEL m_extent{state::kStoredExtentHimetric, state::kStoredExtentHimetric};

    Content m_content = Content::Uninitialised;
    std::vector<uint8_t> m_movie_bytes;
    state::PlayerSettings m_settings;
    std::string m_load_error;
    // Declared first so that the stage, which measures with it, goes first.
    std::unique_ptr<picture::FieldMeasure> m_measure;
    std::unique_ptr<stage::Stage> m_stage;
    std::unique_ptr<picture::FrameDrawer> m_drawer;
    // Last, so it closes before the stage and the drawer it draws go.
    PlayerWindow m_window;
};

// Installs the player: CoCreateInstance of kPlayerClassId makes a Player
// on `windows` for as long as the registration lives.
std::unique_ptr<com::ClassRegistration> register_player_class(ui::WindowSystem& windows);

} // namespace control
