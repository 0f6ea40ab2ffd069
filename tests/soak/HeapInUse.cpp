#include "HeapInUse.h"

#if defined(__SANITIZE_ADDRESS__)
#define DAVIZO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DAVIZO_ASAN 1
#endif
#endif

#if DAVIZO_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace soak {

std::size_t heap_in_use() {
#if DAVIZO_ASAN
    // ASan's allocator serves every malloc; glibc's arenas stay empty.
    return __sanitizer_get_current_allocated_bytes();
#else
    // Chunks in the arenas plus the large ones mapped on their own.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace soak
