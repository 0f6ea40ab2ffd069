#pragma once

// Stand-in for the platform's GUID and its text form
// "{D27CDB6E-AE6D-11CF-96B8-444553540000}" (CLSIDFromString and
// StringFromGUID2 in one place). Left out: generating new GUIDs.

#include "base/Result.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4 = {};

    constexpr bool operator==(const GUID&) const = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID IID_NULL{};

namespace detail {

struct GuidParse {
    GUID guid;
    std::size_t error_at = 0; // where the text stopped being a GUID
    bool ok = false;
};

constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 8-4-4-4-12 hex digits, in braces or without; either case.
constexpr GuidParse parse_guid_text(std::string_view text) {
    GuidParse result;
    std::size_t pos = 0;
    bool const braced = !text.empty() && text[0] == '{';
    if (braced)
        pos = 1;
    auto hex = [&](std::size_t digits, uint64_t& out) {
        out = 0;
        for (std::size_t i = 0; i < digits; ++i, ++pos) {
            int const d = pos < text.size() ? hex_digit(text[pos]) : -1;
            if (d < 0)
                return false;
            out = out << 4 | static_cast<uint64_t>(d);
        }
        return true;
    };
    auto dash = [&]() {
        if (pos >= text.size() || text[pos] != '-')
            return false;
        ++pos;
        return true;
    };
    uint64_t part = 0;
    if (!hex(8, part))
        return result.error_at = pos, result;
    result.guid.Data1 = static_cast<uint32_t>(part);
    if (!dash() || !hex(4, part))
        return result.error_at = pos, result;
    result.guid.Data2 = static_cast<uint16_t>(part);
    if (!dash() || !hex(4, part))
        return result.error_at = pos, result;
    result.guid.Data3 = static_cast<uint16_t>(part);
    if (!dash())
        return result.error_at = pos, result;
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == 2 && !dash())
            return result.error_at = pos, result;
        if (!hex(2, part))
            return result.error_at = pos, result;
        result.guid.Data4[i] = static_cast<uint8_t>(part);
    }
    if (braced) {
        if (pos >= text.size() || text[pos] != '}')
            return result.error_at = pos, result;
        ++pos;
    }
    if (pos != text.size())
        return result.error_at = pos, result;
    result.ok = true;
    return result;
}

} // namespace detail

// A GUID written in the source: make_guid("{00000112-0000-0000-C000-000000000046}").
// Malformed text does not compile.
consteval GUID make_guid(std::string_view text) {
    auto parsed = detail::parse_guid_text(text);
    if (!parsed.ok)
        throw "malformed GUID text";
    return parsed.guid;
}

// Text from outside: an Error at the first character that does not fit.
base::Result<GUID> parse_guid(std::string_view text);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
std::string format_guid(const GUID& guid);

} // namespace com
