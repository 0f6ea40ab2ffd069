/*
 * Walks the text from lead byte to lead byte: the lead gives the length and the lowest code
 * allowed for it, the continuation bytes add six bits each, and a failed check costs one byte, so
 * decoding resumes at the very next one.
 */
#include "player/render/Utf8.h"

namespace render {

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto const lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            minimum = 0x10000;
        } else {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Checking the length first keeps the loop from reading past the end of the text.
        bool valid = i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            auto const next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Bytes C0 80 give code 0, below the minimum 0x80, so both end up as replacement
        // characters.
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

} // namespace render
