// The player's events reach the sinks a container connects, and the
// connection points let go of them again.

#include "PlayerHarness.h"

#include "platform/com/ConnectionPoint.h"
#include "player/control/PlayerClass.h"

namespace controltest {
namespace {

using namespace com;

// Stands in for a container's event sink and keeps each event as its dispatch id and first
// argument, in order of arrival. Tests can then compare the whole sequence at once.
class RecordingSink final : public ComObject<IDispatch> {
  public:
    HRESULT Invoke(DISPID member, const IID&, LCID, WORD, const DISPPARAMS* params,
                   VARIANT*) override {
        const VARIANT* first = params != nullptr ? dispatch_argument(*params, 0) : nullptr;
        // The argument is read as a 32-bit integer without looking at its variant type, so this
        // suits events whose first argument is a long. An event without arguments is stored with
        // -1.
        events.push_back({member, first != nullptr ? first->lVal : -1});
        return S_OK;
    }
    std::vector<std::pair<DISPID, int32_t>> events;

  private:
    void* query_other(const IID& iid) override {
        // Event sources ask a sink for the event interface by its own id. That interface is called
        // through IDispatch, so the same pointer answers for it.
        return iid == control::kPlayerEventsIid ? static_cast<IDispatch*>(this) : nullptr;
    }
};

// One frame with a stop() keeps the timeline still, so playback adds no events of its own to those
// a test expects.
fixture::MovieBuilder still_movie() {
    fixture::MovieBuilder movie;
    movie.definitions = {fixture::rectangle(1, 0, 0, 10, 10)};
    movie.frames = {{fixture::place(1, 1), fixture::script("stop();")}};
    return movie;
}

using PlayerEvents = PlayerHarness;

TEST_F(PlayerEvents, ProgressAndReadyStateFireOnActivation) {
    auto container = m_player.as<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(control::kPlayerEventsIid, point.put()), S_OK);
    auto sink = make<RecordingSink>();
    DWORD cookie = 0;
    // The sink is connected before loading, so that an event fired too early, during load, would
    // be recorded and fail the emptiness check below.
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);

    ASSERT_EQ(load(record_of(still_movie())), S_OK);
    EXPECT_TRUE(sink->events.empty()) << "nothing fires before the player is active";
    ASSERT_EQ(activate(), S_OK);
    using Event = std::pair<DISPID, int32_t>;
    // The comparison covers order and number too: progress must reach 100 before the ready state
    // turns complete, and nothing else may fire.
    EXPECT_EQ(sink->events, (std::vector<Event>{
                                {control::kDispidProgress, 100},
                                {control::kDispidReadyStateChange, control::kReadyStateComplete}}));
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
}

TEST_F(PlayerEvents, PropertySinkPointExistsAndOthersDoNot) {
    auto container = m_player.as<IConnectionPointContainer>();
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IPropertyNotifySink::kIid, point.put()), S_OK);
    IID iid{};
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, IPropertyNotifySink::kIid);
    // The same pointer still holds the point found above. Passing it to a failed lookup must leave
    // it empty, so a caller cannot mistake the old point for the one it asked for.
    EXPECT_EQ(container->FindConnectionPoint(IDispatch::kIid, point.put()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(point);
}

TEST_F(PlayerEvents, SinkStillConnectedWhenThePlayerGoesIsReleased) {
    // A container that forgets to unadvise must not keep its sink alive (the
    // harness's leak check at the end sees to that) nor reach a dead player.
    ComPtr<IConnectionPoint> point;
    m_player.as<IConnectionPointContainer>()->FindConnectionPoint(control::kPlayerEventsIid,
                                                                  point.put());
    auto sink = make<RecordingSink>();
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    // Both of the harness's references have to go for the player to be destroyed. The test still
    // holds the connection point, which outlives its owner and must then answer with an error
    // instead of following a pointer to it.
    m_player = nullptr;
    m_player_object = nullptr;
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(point->GetConnectionPointContainer(container.put()), E_UNEXPECTED);
}

} // namespace
} // namespace controltest
