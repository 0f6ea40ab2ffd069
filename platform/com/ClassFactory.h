#pragma once

// Stand-in for IClassFactory, through which CoCreateInstance makes objects of
// a registered class, and a factory built from a function. Left out:
// licensed creation (IClassFactory2).

#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <functional>

namespace com {

class IClassFactory : public IUnknown {
  public:
    static constexpr IID kIid = make_guid("{00000001-0000-0000-C000-000000000046}");
    using Base = IUnknown;

    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(int lock) = 0;
};

// Makes an object and answers `iid` from it (QueryInterface into *object),
// as IClassFactory::CreateInstance does once aggregation is ruled out.
using CreateFunction = std::function<HRESULT(const IID& iid, void** object)>;

// A factory that refuses aggregation (CLASS_E_NOAGGREGATION) and otherwise
// calls `create`.
ComPtr<IClassFactory> make_class_factory(CreateFunction create);

// The usual body of a CreateFunction: a new T, queried for `iid`.
template <typename T> HRESULT create_and_query(const IID& iid, void** object) {
    auto instance = make<T>();
    return instance->QueryInterface(iid, object);
}

} // namespace com
