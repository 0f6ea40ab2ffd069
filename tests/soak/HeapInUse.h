#pragma once

// The bytes of heap the process has allocated and not freed: glibc's
// count, or AddressSanitizer's when it replaces the allocator.

#include <cstddef>

namespace soak {

std::size_t heap_in_use();

} // namespace soak
