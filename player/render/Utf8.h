#pragma once

// UTF-8 text as code points. Bytes that do not form a valid sequence
// (stray continuation bytes, overlong forms, surrogates, a cut-off end)
// each become U+FFFD, so any typed or stored text can be shown.

#include <string>
#include <string_view>

namespace render {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string decode_utf8(std::string_view text);

} // namespace render
