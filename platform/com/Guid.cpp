/*
 * Turns GUID text into a value and back, using the header's compile-time parser at run time and
 * reporting the offset where parsing stopped, such as 4 for "{123".
 */
#include "platform/com/Guid.h"

#include <cstdio>

namespace com {

base::Result<GUID> parse_guid(std::string_view text) {
    auto parsed = detail::parse_guid_text(text);
    if (!parsed.ok)
        return base::Error::at(parsed.error_at,
                               "not a GUID of the form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}");
    return parsed.guid;
}

std::string format_guid(const GUID& guid) {
    // 32 digits, four dashes and two braces make 38 characters, plus the terminator.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

} // namespace com
