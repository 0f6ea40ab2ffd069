/*
 * Registration puts a factory into one process-wide table under a fresh cookie, and
 * CoCreateInstance looks the factory up by CLSID and lets it make the object. The table is touched
 * only under its mutex, while factories are called and revoked references dropped outside it.
 * Creation needs the calling thread to have entered an apartment first.
 */
#include "platform/com/ClassRegistry.h"

#include "platform/com/Apartment.h"
#include "platform/com/ComObject.h"

#include <mutex>
#include <vector>

namespace com {

namespace {

class FunctionClassFactory final : public ComObject<IClassFactory> {
  public:
    explicit FunctionClassFactory(CreateFunction create) : m_create(std::move(create)) {}

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return m_create(iid, object);
    }

    // No lock count is kept; the factory lives by its references alone.
    HRESULT LockServer(int) override { return S_OK; }

  private:
    CreateFunction m_create;
};

struct Registration {
    CLSID clsid;
    DWORD cookie;
    ComPtr<IClassFactory> factory;
};

// The process's class table: platform stand-in state, guarded because
// registration may come from any thread.
struct ClassTable {
    std::mutex mutex;
    std::vector<Registration> entries;
    DWORD next_cookie = 1;
};

// Built on first use, so a registration made during static initialisation finds the table ready.
ClassTable& class_table() {
    static ClassTable table;
    return table;
}

} // namespace

ComPtr<IClassFactory> make_class_factory(CreateFunction create) {
    return make<FunctionClassFactory>(std::move(create));
}

HRESULT register_class(const CLSID& clsid, IClassFactory* factory, DWORD* cookie) {
    if (factory == nullptr || cookie == nullptr)
        return E_POINTER;
    ClassTable& table = class_table();
    std::lock_guard lock(table.mutex);
    *cookie = table.next_cookie++;
    table.entries.push_back({clsid, *cookie, ComPtr<IClassFactory>::retain(factory)});
    return S_OK;
}

HRESULT revoke_class(DWORD cookie) {
    ComPtr<IClassFactory> released; // released after the lock is dropped
    {
        ClassTable& table = class_table();
        std::lock_guard lock(table.mutex);
        for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
            if (it->cookie == cookie) {
                // Dropping the last reference can run destructors of whatever the factory
                // captured; if one called back into the registry under the lock, it would
                // deadlock, as the mutex is not recursive.
                released = std::move(it->factory);
                table.entries.erase(it);
                return S_OK;
            }
        }
    }
    return E_INVALIDARG;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** object) {
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (!is_com_initialized())
        return CO_E_NOTINITIALIZED;
    // The context only has to name one of these bits; it does not influence which factory is
    // chosen.
    if ((context & (CLSCTX_SERVER | CLSCTX_INPROC_HANDLER)) == 0)
        return E_INVALIDARG;
    // Holds its own reference, so a revoke on another thread cannot destroy the factory while it
    // is creating.
    ComPtr<IClassFactory> factory;
    {
        ClassTable& table = class_table();
        std::lock_guard lock(table.mutex);
        // Newest first: with cookies 1 and 4 under one CLSID, 4 answers until revoked, then 1
        // again.
        for (auto it = table.entries.rbegin(); it != table.entries.rend(); ++it) {
            if (it->clsid == clsid) {
                factory = it->factory;
                break;
            }
        }
    }
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    // Outside the lock: the new object may itself create or register classes.
    return factory->CreateInstance(outer, iid, object);
}

ClassRegistration::ClassRegistration(const CLSID& clsid, ComPtr<IClassFactory> factory) {
    m_result = register_class(clsid, factory.get(), &m_cookie);
}

ClassRegistration::~ClassRegistration() {
    // After a failed registration there is no cookie to give back.
    if (SUCCEEDED(m_result))
        revoke_class(m_cookie);
}

} // namespace com
