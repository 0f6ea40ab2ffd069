#pragma once

// The reference-counted base of every COM-style object here, standing in for
// what the platform's class libraries provide: AddRef/Release with the object
// deleting itself at zero, and QueryInterface over the listed interfaces and
// the interfaces they extend. IUnknown always answers with the first
// interface, so every path to IUnknown gives the same pointer (the identity
// rule). This is the one place raw new and delete are used.
// Left out: aggregation, tear-off interfaces, free-threaded counting.

#include "platform/com/LiveObjects.h"
#include "platform/com/Unknown.h"

#include <utility>

namespace com {

template <typename First, typename... Rest> class ComObject : public First, public Rest... {
  public:
    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        void* found = iid == IUnknown::kIid ? identity() : find<First>(iid);
        ((found = found != nullptr ? found : find<Rest>(iid)), ...);
        if (found == nullptr)
            found = query_other(iid);
        if (found == nullptr)
            return E_NOINTERFACE;
        AddRef();
        *object = found;
        return S_OK;
    }

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override {
        ULONG const left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // The object's IUnknown: the pointer that identifies it.
    IUnknown* identity() { return static_cast<First*>(this); }

    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

  protected:
    ComObject() { detail::count_object_created(); }
    virtual ~ComObject() { detail::count_object_destroyed(); }

    // For an interface the object answers besides the listed ones (say, a
    // dispinterface IID served by its IDispatch). The pointer is returned
    // without AddRef; QueryInterface adds the reference.
    virtual void* query_other(const IID&) { return nullptr; }

  private:
    template <typename Interface> void* find(const IID& iid) {
        return interface_answers<Interface>(iid) ? static_cast<Interface*>(this) : nullptr;
    }

    ULONG m_references = 1;
};

} // namespace com
