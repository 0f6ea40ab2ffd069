#pragma once

// Stand-in for connection points, the way a control reaches its container's
// sinks: IConnectionPointContainer finds the point for an outgoing interface,
// IConnectionPoint::Advise connects a sink and hands back a cookie, Unadvise
// takes the cookie back. ConnectionPoint<Sink> is a ready implementation for
// controls. Left out: EnumConnectionPoints and EnumConnections.

#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace com {

class IConnectionPoint;

class IConnectionPointContainer : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;

    // CONNECT_E_NOCONNECTION when the object has no point for `iid`.
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;
};

class IConnectionPoint : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
    using Base = IUnknown;

    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // CONNECT_E_CANNOTCONNECT when the sink does not answer the interface.
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    // CONNECT_E_NOCONNECTION for a cookie that is not connected.
    virtual HRESULT Unadvise(DWORD cookie) = 0;
};

// A connection point whose sinks are reached as `Sink`. `iid` is the outgoing
// interface the sinks are asked for: Sink::kIid, or for an event
// dispinterface its own IID, answered by the sink's IDispatch. The point does
// not hold its container (that would be a cycle); the container calls
// detach_container() as it goes away.
template <typename Sink> class ConnectionPoint final : public ComObject<IConnectionPoint> {
  public:
    ConnectionPoint(const IID& iid, IConnectionPointContainer* container)
        : m_iid(iid), m_container(container) {}

    void detach_container() { m_container = nullptr; }

    HRESULT GetConnectionInterface(IID* iid) override {
        if (iid == nullptr)
            return E_POINTER;
        *iid = m_iid;
        return S_OK;
    }

    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override {
        if (container == nullptr)
            return E_POINTER;
        *container = m_container;
        if (m_container == nullptr)
            return E_UNEXPECTED;
        m_container->AddRef();
        return S_OK;
    }

    HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
        if (cookie != nullptr)
            *cookie = 0;
        if (sink == nullptr || cookie == nullptr)
            return E_POINTER;
        void* answered = nullptr;
        if (FAILED(sink->QueryInterface(m_iid, &answered)) || answered == nullptr)
            return CONNECT_E_CANNOTCONNECT;
        *cookie = m_next_cookie++;
        m_connections.push_back({*cookie, ComPtr<Sink>::adopt(static_cast<Sink*>(answered))});
        return S_OK;
    }

    HRESULT Unadvise(DWORD cookie) override {
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
            if (it->cookie == cookie) {
                ComPtr<Sink> released = std::move(it->sink);
                m_connections.erase(it);
                return S_OK; // `released` goes after the list is consistent again
            }
        }
        return CONNECT_E_NOCONNECTION;
    }

    std::size_t connection_count() const { return m_connections.size(); }

    // Calls `call(Sink&)` for each sink connected when the call starts; a sink
    // may unadvise itself or others meanwhile.
    template <typename Call> void for_each_sink(Call&& call) {
        std::vector<ComPtr<Sink>> sinks;
        for (const Connection& connection : m_connections)
            sinks.push_back(connection.sink);
        for (const ComPtr<Sink>& sink : sinks)
            call(*sink);
    }

    void unadvise_all() {
        auto connections = std::move(m_connections);
        m_connections.clear();
    }

  private:
    struct Connection {
        DWORD cookie;
        ComPtr<Sink> sink;
    };

    IID m_iid;
    IConnectionPointContainer* m_container; // not owned
    std::vector<Connection> m_connections;
    DWORD m_next_cookie = 1;
};

// Fires event `member` at every sink of `point` through IDispatch::Invoke,
// with `arguments` in call order (they are passed last first, as the
// platform does). Sinks' results are not looked at: events are one-way.
void fire_event(ConnectionPoint<IDispatch>& point, DISPID member,
                std::initializer_list<VARIANT> arguments);

} // namespace com
