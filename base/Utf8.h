#pragma once

// UTF-8, the encoding of every text the movie stores, the scripts are
// written in and the keyboard types. Two rules for bytes that are not
// well-formed UTF-8 (stray continuation bytes, overlong forms, surrogates,
// code points past U+10FFFF, a sequence cut off by the end):
//
//  - Decoding is strict: each byte that does not start a well-formed
//    sequence stands for U+FFFD on its own, so any text can be shown and
//    nothing is read past its end.
//  - Stepping is by lead bytes: a character starts at every byte that is
//    not a continuation byte (10xxxxxx) and runs up to the next such byte.
//    Continuation bytes at the very start of a text form one character of
//    their own. Carets, counts and cuts therefore never split a well-formed
//    sequence, whatever else the text holds.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool is_continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether `code` is a Unicode scalar value (not a surrogate, at most
// U+10FFFF), the code points UTF-8 can carry.
constexpr bool is_scalar_value(char32_t code) {
    return code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

struct Utf8Sequence {
    char32_t code = 0;
    std::size_t length = 0; // 1 to 4 bytes
};

// The well-formed sequence that starts at text[at]; nothing when the bytes
// there are not one (or `at` is at the end).
std::optional<Utf8Sequence> decode_utf8_at(std::string_view text, std::size_t at);

bool is_valid_utf8(std::string_view text);

// The text as code points, each byte that starts no well-formed sequence
// as U+FFFD.
std::u32string decode_utf8(std::string_view text);

// Appends the UTF-8 form of `code`, which must be a scalar value.
void append_utf8(std::string& out, char32_t code);

// The start of the character after the one at `at` (the end at most).
std::size_t next_character(std::string_view text, std::size_t at);
// The start of the character before `at` (0 at least).
std::size_t previous_character(std::string_view text, std::size_t at);
// The start of the character that holds the byte at `at`; the end for an
// `at` at or past it.
std::size_t character_start(std::string_view text, std::size_t at);
// The byte offset `count` characters on from `at` (the end at most).
std::size_t advance_characters(std::string_view text, std::size_t at, std::size_t count);
// The number of characters, as next_character steps through them.
std::size_t count_characters(std::string_view text);

} // namespace base
