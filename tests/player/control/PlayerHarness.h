#pragma once

// A player created the way a container creates it, on a headless window
// system: class registered, COM initialised, a client site of the test's
// own, the stored state loaded from a memory stream, activated in place in
// a 400 x 400 top-level window.

#include "FixtureMovie.h"

#include "platform/com/Apartment.h"
#include "platform/com/LiveObjects.h"
#include "platform/com/OleInPlace.h"
#include "platform/com/OleObject.h"
#include "platform/com/Persist.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/WindowSystem.h"
#include "player/control/Player.h"
#include "player/control/PlayerClass.h"
#include "player/state/PlayerState.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace controltest {

// The container's side, reduced to what activation asks of it.
class TestSite final : public com::ComObject<com::IOleClientSite, com::IOleInPlaceSite> {
  public:
    explicit TestSite(com::HWND parent) : m_parent(parent) {}

    com::HRESULT SaveObject() override { return com::S_OK; }
    com::HRESULT ShowObject() override { return com::S_OK; }
    com::HRESULT RequestNewObjectLayout() override { return com::S_OK; }
    com::HRESULT GetWindow(com::HWND* window) override {
        *window = m_parent;
        return com::S_OK;
    }
    com::HRESULT CanInPlaceActivate() override { return refuse ? com::S_FALSE : com::S_OK; }
    com::HRESULT OnInPlaceActivate() override {
        active = true;
        return com::S_OK;
    }
    com::HRESULT OnUIActivate() override { return com::S_OK; }
    com::HRESULT GetWindowContext(com::RECT*, com::RECT*) override { return com::E_NOTIMPL; }
    com::HRESULT OnUIDeactivate() override { return com::S_OK; }
    com::HRESULT OnInPlaceDeactivate() override {
        active = false;
        return com::S_OK;
    }
    com::HRESULT OnPosRectChange(const com::RECT*) override { return com::S_OK; }

    bool refuse = false;
    bool active = false;

  private:
    com::HWND m_parent;
};

// The stored state for a fixture movie.
std::vector<uint8_t> record_of(const fixture::MovieBuilder& builder,
                               const state::PlayerSettings& settings = {});

class PlayerHarness : public ::testing::Test {
  protected:
    explicit PlayerHarness(double device_scale = 1.0)
        : m_backend(device_scale), m_windows(m_backend) {}

    void SetUp() override;
    void TearDown() override;

    // Loads `record` through a stream over a memory block.
    com::HRESULT load(const std::vector<uint8_t>& record);
    // In-place activation at `bounds` inside the top-level window.
    com::HRESULT activate(com::RECT bounds = {0, 0, 400, 400});
    // Loads and activates; a failure fails the test.
    void start(const fixture::MovieBuilder& builder);
    // Runs the message loop for `duration` of the headless clock.
    void run_for(ui::Duration duration);

    control::Player& player() { return *m_player_object; }
    stage::Stage& stage() { return *m_player_object->stage(); }

    ui::HeadlessBackend m_backend;
    ui::WindowSystem m_windows;
    ui::WindowId m_top = ui::kNoWindow;
    std::unique_ptr<com::ClassRegistration> m_registration;
    com::ComPtr<com::IOleObject> m_player;
    control::Player* m_player_object = nullptr;
    com::ComPtr<TestSite> m_site;

  private:
    com::LiveObjectCheck m_live;
    std::size_t m_blocks = 0;
};

} // namespace controltest
