#pragma once

// Stand-in for the window class library's exceptions. The host's failures are
// exceptions of the platform: one raised before the message loop ends the
// program after the error box, one raised inside the loop is shown and the
// loop goes on (TApplication does both). Left out: the rest of the library's
// exception classes.

#include "platform/com/HResult.h"

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A failed COM or OLE call.
class EOleSysError : public Exception {
  public:
    EOleSysError(com::HRESULT code, const std::string& what)
        : Exception(what + ": " + com::describe_hresult(code)), m_code(code) {}
    com::HRESULT code() const { return m_code; }

  private:
    com::HRESULT m_code;
};

// A window description that cannot be read or applied.
class EReadError : public Exception {
  public:
    using Exception::Exception;
};

// A class name in a description that nobody registered.
class EClassNotFound : public EReadError {
  public:
    using EReadError::EReadError;
};

// Throws EOleSysError for a failure code; `what` names the call.
inline void OleCheck(com::HRESULT hr, const std::string& what) {
    if (com::FAILED(hr))
        throw EOleSysError(hr, what);
}

} // namespace vcl
