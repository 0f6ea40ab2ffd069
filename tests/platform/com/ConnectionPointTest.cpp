/*
 * Checks how an event source and its sinks are connected, called and parted. A sink is advised on
 * a connection point and gets a cookie; events then reach it through Invoke or OnChanged, which
 * record what arrived, until the cookie is given back to Unadvise. The point keeps an advised sink
 * alive, but does not keep its container alive, so the container has to detach itself when it
 * goes. The fixture counts live objects after the test body to catch a reference left behind on
 * either side.
 */
#include "platform/com/ConnectionPoint.h"
#include "platform/com/LiveObjects.h"
#include "platform/com/PropertyNotifySink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace com;

constexpr IID kEvents = make_guid("{D27CDB6D-AE6D-11CF-96B8-444553540000}");
constexpr DISPID kOnProgress = 1958;
constexpr DISPID kOnFSCommand = 150;

// An event source with the two outgoing interfaces a control has.
class Source final : public ComObject<IConnectionPointContainer> {
  public:
    // The points get a plain pointer back to this object. A counted one would make a cycle, as the
    // source holds the points, and neither side would ever be freed.
    Source()
        : m_events(make<ConnectionPoint<IDispatch>>(kEvents, this)),
          m_property_changes(
              make<ConnectionPoint<IPropertyNotifySink>>(IPropertyNotifySink::kIid, this)) {}
    // A caller may still hold a point when the source dies. Detaching makes the point answer
    // E_UNEXPECTED from then on instead of handing out a dangling pointer.
    ~Source() override {
        m_events->detach_container();
        m_property_changes->detach_container();
    }

    // The result is cleared first, so an unknown interface leaves null behind. The temporary
    // ComPtr takes a reference and detach() passes it to the caller, who has to release it;
    // m_events and m_property_changes keep their own.
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override {
        if (point == nullptr)
            return E_POINTER;
        *point = nullptr;
        if (iid == kEvents)
            *point = ComPtr<IConnectionPoint>(m_events).detach();
        else if (iid == IPropertyNotifySink::kIid)
            *point = ComPtr<IConnectionPoint>(m_property_changes).detach();
        return *point != nullptr ? S_OK : CONNECT_E_NOCONNECTION;
    }

    ComPtr<ConnectionPoint<IDispatch>> m_events;
    ComPtr<ConnectionPoint<IPropertyNotifySink>> m_property_changes;
};

struct Call {
    DISPID member;
    std::vector<VARIANT> arguments; // call order
};

// A host-side sink: answers the event interface with its IDispatch.
class Sink final : public ComObject<IDispatch, IPropertyNotifySink> {
  public:
    HRESULT Invoke(DISPID member, const IID&, LCID, WORD, const DISPPARAMS* params,
                   VARIANT*) override {
        // DISPPARAMS stores arguments last first, and dispatch_argument picks them by call order:
        // for the command event, index 0 is "quit" and index 1 is "now". They are stored by value
        // so that a test can compare them after the event is over.
        Call call{member, {}};
        for (UINT i = 0; params != nullptr && i < params->cArgs; ++i)
            call.arguments.push_back(*dispatch_argument(*params, i));
        calls.push_back(call);
        // Runs last, after the call is recorded, because the callback may give up the sink's
        // connection; no member is touched after it. The test is needed as calling an empty
        // std::function throws.
        if (on_invoke)
            on_invoke();
        return S_OK;
    }
    HRESULT OnChanged(DISPID property) override {
        changed.push_back(property);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

    std::vector<Call> calls;
    std::vector<DISPID> changed;
    std::function<void()> on_invoke;

  private:
    // The event interface has an IID of its own but is called through IDispatch. Without this
    // answer Advise would refuse the sink, as it does Deaf below. The cast matters because the
    // result is a void pointer: it has to point at the IDispatch base, not at the other one.
    void* query_other(const IID& iid) override {
        return iid == kEvents ? static_cast<IDispatch*>(this) : nullptr;
    }
};

class ComConnectionPoint : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(m_check.leaked(), 0); }
    LiveObjectCheck m_check;
};

TEST_F(ComConnectionPoint, AdvisedSinksReceiveTheThreeEventsUntilUnadvised) {
    auto source = make<Source>();
    auto sink = make<Sink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(source->FindConnectionPoint(kEvents, point.put()), S_OK);
    IID iid;
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, kEvents);
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(point->GetConnectionPointContainer(container.put()), S_OK);
    EXPECT_EQ(container.get(), static_cast<IConnectionPointContainer*>(source.get()));
    container = nullptr;

    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    EXPECT_NE(cookie, 0u);

    fire_event(*source->m_events, DISPID_READYSTATECHANGE, {variant_from_int(4)});
    fire_event(*source->m_events, kOnProgress, {variant_from_int(100)});
    fire_event(*source->m_events, kOnFSCommand,
               {variant_from_string(u"quit"), variant_from_string(u"now")});
    ASSERT_EQ(sink->calls.size(), 3u);
    EXPECT_EQ(sink->calls[0].member, -609);
    EXPECT_EQ(sink->calls[0].arguments, (std::vector<VARIANT>{variant_from_int(4)}));
    EXPECT_EQ(sink->calls[1].member, 1958);
    EXPECT_EQ(sink->calls[1].arguments, (std::vector<VARIANT>{variant_from_int(100)}));
    EXPECT_EQ(sink->calls[2].member, 150);
    EXPECT_EQ(sink->calls[2].arguments,
              (std::vector<VARIANT>{variant_from_string(u"quit"), variant_from_string(u"now")}))
        << "command first, args second";

    // A cookie works once. The event fired after this must not reach the sink, so the count stays
    // at 3.
    EXPECT_EQ(point->Unadvise(cookie), S_OK);
    EXPECT_EQ(point->Unadvise(cookie), CONNECT_E_NOCONNECTION);
    fire_event(*source->m_events, kOnProgress, {variant_from_int(50)});
    EXPECT_EQ(sink->calls.size(), 3u) << "an unadvised sink hears nothing";
}

TEST_F(ComConnectionPoint, CookiesAreDistinctAndEachSinkIsHeldUntilUnadvised) {
    auto source = make<Source>();
    auto first = make<Sink>();
    auto second = make<Sink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(source->FindConnectionPoint(IPropertyNotifySink::kIid, point.put()), S_OK);
    DWORD a = 0, b = 0;
    ASSERT_EQ(point->Advise(first->identity(), &a), S_OK);
    ASSERT_EQ(point->Advise(second->identity(), &b), S_OK);
    EXPECT_NE(a, b);
    EXPECT_EQ(source->m_property_changes->connection_count(), 2u);

    source->m_property_changes->for_each_sink([](IPropertyNotifySink& s) { s.OnChanged(-525); });
    EXPECT_EQ(first->changed, std::vector<DISPID>{-525});
    EXPECT_EQ(second->changed, std::vector<DISPID>{-525});

    // A second check started here takes the present objects as its zero. Dropping the local
    // reference leaves it at 0 because the point still holds the sink; Unadvise then frees the
    // sink and the count falls to -1.
    LiveObjectCheck during;
    first = nullptr; // the point still holds it
    EXPECT_EQ(during.leaked(), 0);
    EXPECT_EQ(point->Unadvise(a), S_OK);
    EXPECT_EQ(during.leaked(), -1) << "unadvise dropped the last reference";
    EXPECT_EQ(point->Unadvise(b), S_OK);
}

TEST_F(ComConnectionPoint, RefusesSinksAndInterfacesItCannotConnect) {
    auto source = make<Source>();
    ComPtr<IConnectionPoint> point;
    constexpr IID kOther = make_guid("{6C1B0300-0000-4000-8000-0000000000F0}");
    EXPECT_EQ(source->FindConnectionPoint(kOther, point.put()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(point);
    ASSERT_EQ(source->FindConnectionPoint(kEvents, point.put()), S_OK);

    // Offers neither IDispatch nor the event interface, so the events point has no way to call it.
    class Deaf final : public ComObject<IPropertyNotifySink> {
      public:
        HRESULT OnChanged(DISPID) override { return S_OK; }
        HRESULT OnRequestEdit(DISPID) override { return S_OK; }
    };
    auto deaf = make<Deaf>();
    // Starts at a value other than 0, so the 0 expected below shows that a refused Advise clears
    // the cookie.
    DWORD cookie = 77;
    EXPECT_EQ(point->Advise(deaf->identity(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(source->m_events->connection_count(), 0u);
}

TEST_F(ComConnectionPoint, ASinkMayUnadviseWhileAnEventIsDelivered) {
    auto source = make<Source>();
    auto sink = make<Sink>();
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(source->FindConnectionPoint(kEvents, point.put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink->identity(), &cookie), S_OK);
    // The lambda refers to point and cookie by reference, so both must outlive the event; they do,
    // as locals of this test.
    sink->on_invoke = [&] { EXPECT_EQ(point->Unadvise(cookie), S_OK); };
    sink = nullptr; // only the point holds it now
    // Unadvise drops the point's reference while the sink is still inside Invoke. The delivery has
    // to hold one of its own, or the sink would be destroyed under its running method.
    fire_event(*source->m_events, kOnProgress, {variant_from_int(1)});
    EXPECT_EQ(source->m_events->connection_count(), 0u);
}

TEST_F(ComConnectionPoint, APointOutlivingItsContainerNoLongerReachesIt) {
    // Declared outside the block so that it survives the source, which is destroyed at the closing
    // brace although the point is still held.
    ComPtr<IConnectionPoint> point;
    {
        auto source = make<Source>();
        ASSERT_EQ(source->FindConnectionPoint(kEvents, point.put()), S_OK);
    }
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(point->GetConnectionPointContainer(container.put()), E_UNEXPECTED);
    EXPECT_FALSE(container);
}

} // namespace
