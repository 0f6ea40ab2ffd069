#pragma once

// The bits of one value read as another type of the same size. The
// standard library's std::bit_cast is missing from emscripten's libc++, so
// every target copies the bytes itself; compilers turn the copy into a move
// between registers.

#include <cstring>
#include <type_traits>

namespace base {

template <typename To, typename From> To bit_cast(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

} // namespace base
