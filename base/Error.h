#pragma once

// An error read off outside input: what went wrong and where.
// `offset` is the byte offset into the input that was being read (or the
// position in a text source for the script compiler, which carries its own
// line and column in the message).

#include <cstddef>
#include <string>
#include <utility>

namespace base {

struct Error {
    std::string reason;
    std::size_t offset = 0;

    static Error at(std::size_t offset, std::string reason) {
        return Error{std::move(reason), offset};
    }

    // "reason (at byte N)"
    std::string describe() const { return reason + " (at byte " + std::to_string(offset) + ")"; }
};

} // namespace base
