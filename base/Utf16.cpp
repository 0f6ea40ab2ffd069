/*
 * Both directions pass through whole code points: decode_utf8 and append_utf8 handle the UTF-8
 * side, and only surrogate pairs are worked out here.
 */
#include "base/Utf16.h"

#include "base/Utf8.h"

namespace base {

std::u16string utf8_to_utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t code : decode_utf8(utf8)) {
        if (code < 0x10000) {
            out.push_back(static_cast<char16_t>(code));
        } else {
            // The 20 bits left are split in two: U+1F600 leaves 0xF600, which gives 0xD83D and
            // 0xDE00.
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        }
    }
    return out;
}

std::string utf16_to_utf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
            utf16[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // append_utf8 aborts on a surrogate, so a lone one is replaced first.
            code = kReplacementCharacter;
        }
        append_utf8(out, code);
    }
    return out;
}

} // namespace base
