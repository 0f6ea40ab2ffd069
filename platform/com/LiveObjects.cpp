#include "platform/com/LiveObjects.h"

#include <atomic>

namespace com {

namespace {
// Process-wide, as the platform's own object count is; atomic because
// nothing stops a test from releasing on another thread.
std::atomic<int64_t> g_live_objects{0};
} // namespace

int64_t live_objects() {
    return g_live_objects.load();
}

namespace detail {
void count_object_created() {
    g_live_objects.fetch_add(1);
}
void count_object_destroyed() {
    g_live_objects.fetch_sub(1);
}
} // namespace detail

} // namespace com
