#pragma once

// Splits a script's source into tokens. The last token is always End, at
// the end of the source.

#include "base/Result.h"
#include "script/Token.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace script {

// A Push record's payload is at most 65535 bytes; a string value takes its
// type byte and terminating zero besides its text.
constexpr std::size_t kMaxStringBytes = 65533;

base::Result<std::vector<Token>> lex(std::string_view source, std::string_view file_name);

} // namespace script
