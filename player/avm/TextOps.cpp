/*
 * Does the arithmetic of the string and bit actions on plain numbers and UTF-8 text. Script
 * numbers are doubles, so each function first deals with NaN, infinities and huge values, whose
 * direct conversion to an integer would be undefined.
 */
#include "player/avm/TextOps.h"

#include "base/Utf8.h"

#include <cmath>
#include <string_view>

namespace avm {

int32_t to_int32(double n) {
    if (!std::isfinite(n))
        return 0;
    // The remainder keeps the sign of n, so negatives are lifted into 0 to 2^32 - 1 before the
    // cast: -1 becomes 4294967295 and reads back as -1, while 3000000000 reads as -1294967296.
    double m = std::fmod(std::trunc(n), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return static_cast<int32_t>(static_cast<uint32_t>(m));
}

std::size_t code_points(const std::string& s) {
    return base::count_characters(s);
}

// 1-based index as the format counts; out of range reads empty.
std::string substring(const std::string& s, double index, double count) {
    // Written as negated comparisons so that NaN fails them too.
    if (!(index >= 1) || !(count >= 0))
        return {};
    // Beyond 1e9 the whole text is skipped without casting the double. For "hello", 2, 3 the cut
    // starts at byte 1 and yields "ell".
    std::size_t from = base::advance_characters(
        s, 0, index > 1e9 ? s.size() : static_cast<std::size_t>(index) - 1);
    std::string_view rest = std::string_view(s).substr(from);
    std::size_t length = base::advance_characters(
        rest, 0, count > 1e9 ? rest.size() : static_cast<std::size_t>(count));
    return std::string(rest.substr(0, length));
}

std::string char_of(double code) {
    const auto c = static_cast<char32_t>(static_cast<uint32_t>(to_int32(code)));
    std::string out;
    if (c != 0 && base::is_scalar_value(c))
        base::append_utf8(out, c);
    return out;
}

// Damaged text reads as the field shows it: a byte that starts no valid
// sequence is U+FFFD.
double code_of(const std::string& s) {
    if (s.empty())
        return 0;
    const auto first = base::decode_utf8_at(s, 0);
    return first ? first->code : base::kReplacementCharacter;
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
        // Masking with 31 keeps the shift below the width of the type: a count of 33 shifts by 1.
        return static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31));
    case ActionCode::BitRShift:
        return a >> (b & 31);
    default:
        // The unsigned result is why the function returns double: -1 shifted by 0 gives
        // 4294967295, which int32_t cannot hold.
        return static_cast<uint32_t>(a) >> (b & 31);
    }
}

} // namespace avm
