#pragma once

// Stand-in for the platform's HRESULT status codes: the ones the host and the
// player return and test. Left out: facility and severity macros beyond the
// success test, and the rest of the platform's code list.

#include <cstdint>
#include <string>

namespace com {

using HRESULT = int32_t;

constexpr HRESULT make_hresult(uint32_t code) {
    return static_cast<HRESULT>(code);
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = make_hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = make_hresult(0x80004002);
constexpr HRESULT E_POINTER = make_hresult(0x80004003);
constexpr HRESULT E_ABORT = make_hresult(0x80004004);
constexpr HRESULT E_FAIL = make_hresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = make_hresult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = make_hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = make_hresult(0x80070057);
constexpr HRESULT REGDB_E_CLASSNOTREG = make_hresult(0x80040154);
constexpr HRESULT CLASS_E_NOAGGREGATION = make_hresult(0x80040110);
constexpr HRESULT CO_E_NOTINITIALIZED = make_hresult(0x800401F0);
constexpr HRESULT OLE_E_NOCONNECTION = make_hresult(0x80040004);
constexpr HRESULT OLE_E_NOTRUNNING = make_hresult(0x80040005);
constexpr HRESULT OLE_E_NOWINDOW = make_hresult(0x8004000F);
constexpr HRESULT OLEOBJ_E_INVALIDVERB = make_hresult(0x80040181);
constexpr HRESULT CONNECT_E_NOCONNECTION = make_hresult(0x80040200);
constexpr HRESULT CONNECT_E_ADVISELIMIT = make_hresult(0x80040201);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = make_hresult(0x80040202);
constexpr HRESULT STG_E_INVALIDFUNCTION = make_hresult(0x80030001);
constexpr HRESULT STG_E_INVALIDPOINTER = make_hresult(0x80030009);
constexpr HRESULT STG_E_READFAULT = make_hresult(0x8003001E);
constexpr HRESULT STG_E_MEDIUMFULL = make_hresult(0x80030070);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = make_hresult(0x80020003);
constexpr HRESULT DISP_E_TYPEMISMATCH = make_hresult(0x80020005);
constexpr HRESULT DISP_E_BADPARAMCOUNT = make_hresult(0x8002000E);

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// "REGDB_E_CLASSNOTREG (0x80040154): Class not registered", for error boxes
// and test messages; codes not listed above give just the number.
std::string describe_hresult(HRESULT hr);

} // namespace com
