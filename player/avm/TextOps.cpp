#include "player/avm/TextOps.h"

#include <cmath>
#include <string_view>

namespace avm {

namespace {

// Byte offset of code point `index` (clamped to the end).
std::size_t byte_of_code_point(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    while (i < s.size() && index > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
            ++i;
        --index;
    }
    return i;
}

} // namespace

int32_t to_int32(double n) {
    if (!std::isfinite(n))
        return 0;
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

std::size_t code_points(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// 1-based index as the format counts; out of range reads empty.
std::string substring(const std::string& s, double index, double count) {
    if (!(index >= 1) || !(count >= 0))
        return {};
    std::size_t from =
        byte_of_code_point(s, index > 1e9 ? s.size() : static_cast<std::size_t>(index) - 1);
    std::string_view rest = std::string_view(s).substr(from);
    std::size_t length =
        byte_of_code_point(rest, count > 1e9 ? rest.size() : static_cast<std::size_t>(count));
    return std::string(rest.substr(0, length));
}

std::string char_of(double code) {
    uint32_t c = static_cast<uint32_t>(to_int32(code));
    std::string out;
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

double code_of(const std::string& s) {
    if (s.empty())
        return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra && static_cast<std::size_t>(i) < s.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(s[static_cast<std::size_t>(i)]) & 0x3F);
    return code;
}

double bitwise(swf::ActionCode code, int32_t a, int32_t b) {
    using swf::ActionCode;
    switch (code) {
    case ActionCode::BitAnd:
        return a & b;
    case ActionCode::BitOr:
        return a | b;
    case ActionCode::BitXor:
        return a ^ b;
    case ActionCode::BitLShift:
        return static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31));
    case ActionCode::BitRShift:
        return a >> (b & 31);
    default:
        return static_cast<uint32_t>(a) >> (b & 31);
    }
}

} // namespace avm
