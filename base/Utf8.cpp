/*
 * Decodes, encodes and steps through UTF-8, keeping no state between calls. decode_utf8_at alone
 * judges whether bytes are well-formed; is_valid_utf8 and decode_utf8 walk a text with it, the
 * first stopping at a bad byte, the second replacing it. The stepping functions look only at
 * continuation bits, so counts can differ: a text of just E2 82 decodes to two code points but
 * counts as one character.
 */
#include "base/Utf8.h"

#include "base/Result.h"

#include <cstdint>

namespace base {

std::optional<Utf8Sequence> decode_utf8_at(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return Utf8Sequence{lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return std::nullopt;
    }
    // The subtraction cannot wrap, as `at` is below the size here, and the check keeps text[at +
    // k] in range.
    if (text.size() - at < length)
        return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const char next = text[at + k];
        if (!is_continuation_byte(next))
            return std::nullopt;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (static_cast<unsigned char>(next) & 0x3F);
    }
    // The shortest form only: a longer one would let two byte strings
    // stand for the same text.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by length: C0 80 decodes to 0, below the 0x80 where two-byte forms
    // begin, and is refused.
    if (code < kSmallest[length] || !is_scalar_value(code))
        return std::nullopt;
    return Utf8Sequence{code, length};
}

bool is_valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto sequence = decode_utf8_at(text, i);
        if (!sequence)
            return false;
        i += sequence->length;
    }
    return true;
}

std::u32string decode_utf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (auto sequence = decode_utf8_at(text, i)) {
            out.push_back(sequence->code);
            i += sequence->length;
        } else {
            out.push_back(kReplacementCharacter);
            // Skipping one byte, not the length the lead byte announced, keeps what follows: E2 41
            // gives U+FFFD and then "A".
            ++i;
        }
    }
    return out;
}

void append_utf8(std::string& out, char32_t code) {
    VERIFY(is_scalar_value(code));
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t next_character(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return text.size();
    ++at;
    while (at < text.size() && is_continuation_byte(text[at]))
        ++at;
    return at;
}

std::size_t previous_character(std::string_view text, std::size_t at) {
    if (at == 0)
        return 0;
    // The byte before `at` belongs to the character wanted. With `at` past the end, this gives
    // text.size(), not the last character's start.
    return character_start(text, at - 1);
}

std::size_t character_start(std::string_view text, std::size_t at) {
    if (at >= text.size())
        return text.size();
    while (at > 0 && is_continuation_byte(text[at]))
        --at;
    return at;
}

std::size_t advance_characters(std::string_view text, std::size_t at, std::size_t count) {
    // From the middle of a character, the first step only finishes that character.
    for (; count > 0 && at < text.size(); --count)
        at = next_character(text, at);
    return at;
}

std::size_t count_characters(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i = next_character(text, i))
        ++n;
    return n;
}

} // namespace base
