#pragma once

// Stand-in for the platform's class registration and CoCreateInstance. The
// registry is in-process: a class is "installed" by registering its factory
// under its CLSID, and creating an unregistered class fails with
// REGDB_E_CLASSNOTREG as on a machine where the server is not installed.
// A later registration of the same CLSID hides an earlier one until it is
// revoked. Left out: out-of-process servers, the system registry, class
// object lookup by ProgID.

#include "platform/com/ClassFactory.h"

namespace com {

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER;

// Registers `factory` (holding a reference until revoked) and gives the
// cookie that revokes it. E_POINTER for a null factory or cookie.
HRESULT register_class(const CLSID& clsid, IClassFactory* factory, DWORD* cookie);
// E_INVALIDARG for a cookie that is not registered.
HRESULT revoke_class(DWORD cookie);

// CO_E_NOTINITIALIZED outside an apartment, REGDB_E_CLASSNOTREG for a class
// nobody registered, E_INVALIDARG for a context naming no server; otherwise
// whatever the factory's CreateInstance answers.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid,
                         void** object);

// Keeps a class registered for its own lifetime.
class ClassRegistration {
  public:
    ClassRegistration(const CLSID& clsid, ComPtr<IClassFactory> factory);
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

    HRESULT result() const { return m_result; }

  private:
    DWORD m_cookie = 0;
    HRESULT m_result = E_FAIL;
};

} // namespace com
