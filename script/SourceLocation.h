#pragma once

// Where something stands in a script's source, and the one way errors about
// it are worded: "FILE:LINE:COL: message", with the byte offset kept in the
// error for tools that want to point into the text.

#include "base/Error.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace script {

struct SourceLocation {
    std::size_t offset = 0; // bytes from the start of the source
    uint32_t line = 1;      // 1-based
    uint32_t column = 1;    // 1-based, in characters (UTF-8 sequences count once)
    bool operator==(const SourceLocation&) const = default;
};

base::Error error_at(std::string_view file_name, SourceLocation location, std::string_view message);

} // namespace script
