#pragma once

// The movie stores its strings as UTF-8 text, so string literals must be
// well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).

#include <string_view>

namespace script {

bool is_valid_utf8(std::string_view text);

} // namespace script
