#pragma once

// What the drawing caches share: entries stamped with the frame that last
// used them (`last_used`), dropped once idle too long or, past a limit of
// idle entries, oldest first. What the current frame used always stays.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace render {

// Drops from `entries` (a map whose values have `last_used`) what has been
// idle more than `idle_frames` frames, then the oldest idle entries past
// `idle_limit`; `drop(iterator)` erases one entry (and whatever goes with
// it).
template <typename Map, typename Drop>
void drop_idle(Map& entries, uint64_t frame, unsigned idle_frames, std::size_t idle_limit,
               Drop drop) {
    std::vector<typename Map::iterator> idle;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second.last_used != frame)
            idle.push_back(it);
    }
    std::sort(idle.begin(), idle.end(),
              [](auto a, auto b) { return a->second.last_used < b->second.last_used; });
    // Erasing one entry leaves the others' iterators valid, in ordered and
    // unordered maps alike.
    for (std::size_t dropped = 0; dropped < idle.size(); ++dropped) {
        auto const it = idle[dropped];
        bool const too_old = frame - it->second.last_used > idle_frames;
        bool const too_many = idle.size() - dropped > idle_limit;
        if (!too_old && !too_many)
            break;
        drop(it);
    }
}

} // namespace render
