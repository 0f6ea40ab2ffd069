/*
 * Builds and takes down the COM and window surroundings of a player, and gives tests short steps
 * to drive it. A fixture movie becomes a stored record, the record a memory stream, and the stream
 * goes to the player's `Load`; activation then puts the player into the top-level window. Loading
 * has to come before activation, and time passes only while `run_for` runs the message loop.
 */
#include "PlayerHarness.h"

#include "platform/com/ClassRegistry.h"
#include "platform/com/GlobalMemory.h"
#include "platform/com/Stream.h"
#include "player/control/PlayerClass.h"
#include "swf/Write.h"

#include <cstring>

namespace controltest {

using namespace com;

std::vector<uint8_t> record_of(const fixture::MovieBuilder& builder,
                               const state::PlayerSettings& settings) {
    return state::write_record(swf::write_movie(builder.build()), settings);
}

void PlayerHarness::SetUp() {
    // Counted before anything is set up, as the baseline for the check at the end of `TearDown`.
    m_blocks = global_blocks_in_use();
    ASSERT_EQ(CoInitialize(), S_OK);
    ui::TopLevelDescription description;
    description.caption = "player test";
    description.client_size = {400, 400};
    auto top = m_windows.create_window(description, [](ui::WindowId, const ui::Message&) {});
    ASSERT_FALSE(top.is_error());
    m_top = top.value();
    // Has to precede `CoCreateInstance`, which finds the class through this registration.
    m_registration = control::register_player_class(m_windows);
    ASSERT_EQ(CoCreateInstance(control::kPlayerClassId, nullptr, CLSCTX_INPROC_SERVER,
                               IOleObject::kIid, m_player.put_void()),
              S_OK);
    // The registered factory makes exactly this class.
    m_player_object = static_cast<control::Player*>(m_player.get());
    m_site = make<TestSite>(HWND{static_cast<uint32_t>(m_top)});
    ASSERT_EQ(m_player->SetClientSite(m_site.get()), S_OK);
}

void PlayerHarness::TearDown() {
    // `TearDown` also runs after a failed ASSERT in `SetUp`, when there may be no player yet.
    if (m_player) {
        m_player->Close(OLECLOSE_NOSAVE);
        m_player->SetClientSite(nullptr);
    }
    // References go before the registration, window and COM itself, and the leak counts come last,
    // once nothing should be held.
    m_player = nullptr;
    m_player_object = nullptr;
    m_site = nullptr;
    m_registration.reset();
    m_windows.destroy(m_top);
    CoUninitialize();
    EXPECT_EQ(m_live.leaked(), 0) << "every COM object is released";
    EXPECT_EQ(global_blocks_in_use(), m_blocks) << "every memory block is freed";
}

HRESULT PlayerHarness::load(const std::vector<uint8_t>& record) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, record.size());
    if (block == nullptr)
        return E_OUTOFMEMORY;
    // An empty vector may have a null data pointer, so there is nothing to lock or copy.
    if (!record.empty()) {
        std::memcpy(GlobalLock(block), record.data(), record.size());
        GlobalUnlock(block);
    }
    ComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(block, DeleteOnRelease::Yes, stream.put());
    if (FAILED(hr)) {
        // The stream owns the block only once it was created; until then it must be freed here.
        GlobalFree(block);
        return hr;
    }
    auto persist = m_player.as<IPersistStreamInit>();
    return persist->Load(stream.get());
}

HRESULT PlayerHarness::activate(RECT bounds) {
    return m_player->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, m_site.get(), 0,
                            HWND{static_cast<uint32_t>(m_top)}, &bounds);
}

void PlayerHarness::start(const fixture::MovieBuilder& builder) {
    ASSERT_EQ(load(record_of(builder)), S_OK) << player().load_error();
    ASSERT_EQ(activate(), S_OK);
}

void PlayerHarness::run_for(ui::Duration duration) {
    // The queued `InputEnded` makes `run` return. With ticks every 50 ms, 1025 ms cover 20 ticks
    // and stop midway to the next, clear of a tie.
    m_backend.inject_at(m_backend.now() + duration, ui::InputEnded{});
    m_windows.run();
}

} // namespace controltest
