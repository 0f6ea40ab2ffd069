#pragma once

// A count of the COM-style objects alive in the process, so tests can assert
// that at the end every object has been released. Every ComObject counts
// itself from construction to destruction.

#include <cstdint>

namespace com {

int64_t live_objects();

// Counts the objects made and not yet destroyed since it was created.
class LiveObjectCheck {
  public:
    LiveObjectCheck() : m_start(live_objects()) {}
    int64_t leaked() const { return live_objects() - m_start; }

  private:
    int64_t m_start;
};

namespace detail {
void count_object_created();
void count_object_destroyed();
} // namespace detail

} // namespace com
