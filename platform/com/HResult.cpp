/*
 * Formats a status code as hexadecimal and, when a constant table has a row for it, adds the
 * symbolic name and a short explanation. The table is the sole source of names, so a code added to
 * the header shows as a bare number until it gets a row here.
 */
#include "platform/com/HResult.h"

#include <cstdio>

namespace com {

namespace {

struct Known {
    HRESULT code;
    const char* name;
    const char* text;
};

// The codes are distinct, so the order of rows does not affect the result.
constexpr Known kKnown[] = {
    {S_OK, "S_OK", "The operation completed successfully"},
    {S_FALSE, "S_FALSE", "Success, with nothing done"},
    {E_NOTIMPL, "E_NOTIMPL", "Not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "No such interface supported"},
    {E_POINTER, "E_POINTER", "Invalid pointer"},
    {E_ABORT, "E_ABORT", "Operation aborted"},
    {E_FAIL, "E_FAIL", "Unspecified error"},
    {E_UNEXPECTED, "E_UNEXPECTED", "Catastrophic failure"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Not enough memory resources are available"},
    {E_INVALIDARG, "E_INVALIDARG", "The parameter is incorrect"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "Class not registered"},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "Class does not support aggregation"},
    {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED", "CoInitialize has not been called"},
    {OLE_E_NOCONNECTION, "OLE_E_NOCONNECTION", "There is no connection for this connection ID"},
    {OLE_E_NOTRUNNING, "OLE_E_NOTRUNNING", "Object is not running"},
    {OLE_E_NOWINDOW, "OLE_E_NOWINDOW", "There is no window"},
    {OLEOBJ_E_INVALIDVERB, "OLEOBJ_E_INVALIDVERB", "Invalid verb for the object"},
    {CONNECT_E_NOCONNECTION, "CONNECT_E_NOCONNECTION", "No connection for this cookie"},
    {CONNECT_E_ADVISELIMIT, "CONNECT_E_ADVISELIMIT", "No more connections can be made"},
    {CONNECT_E_CANNOTCONNECT, "CONNECT_E_CANNOTCONNECT", "The sink does not offer the interface"},
    {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION", "Invalid function"},
    {STG_E_INVALIDPOINTER, "STG_E_INVALIDPOINTER", "Invalid pointer error"},
    {STG_E_READFAULT, "STG_E_READFAULT", "A disk error occurred during a read operation"},
    {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL",
     "There is insufficient memory to complete the operation"},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "Member not found"},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "Type mismatch"},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "Invalid number of parameters"},
};

} // namespace

std::string describe_hresult(HRESULT hr) {
    // "0x" and eight digits take 10 characters plus the terminator.
    char number[16];
    // HRESULT is signed and failures are negative, while %X expects an unsigned value. E_FAIL,
    // held as -2147467259, prints as 0x80004005.
    std::snprintf(number, sizeof number, "0x%08X",
                  static_cast<unsigned>(static_cast<uint32_t>(hr)));
    // The first string is built explicitly so that the + operators join text instead of adding
    // pointers. S_OK gives "S_OK (0x00000000): The operation completed successfully".
    for (const Known& known : kKnown)
        if (known.code == hr)
            return std::string(known.name) + " (" + number + "): " + known.text;
    // Success codes without a row end here too: 2 gives "0x00000002".
    return number;
}

} // namespace com
