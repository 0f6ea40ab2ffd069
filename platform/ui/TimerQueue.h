#pragma once

// SetTimer-style periodic timers on a drift-free schedule. A timer set at
// time s with period p is due at s + p, s + 2p, s + 3p, ... whatever the
// lateness of each delivery: the next deadline is computed from the last
// deadline, never from the moment the tick was handled, so a 50 ms frame tick
// gives 20 ticks in every second of wall time. Like the window system it
// stands in for, ticks that could not be delivered in time are not queued
// up: a timer that fell behind by several periods fires once and rejoins its
// schedule at the next deadline still ahead.

#include "platform/ui/Message.h"

#include <optional>
#include <vector>

namespace ui {

// Shorter periods are raised to this, as the platform does; it also keeps a
// zero period from starving the loop.
inline constexpr Duration kMinimumTimerPeriod = std::chrono::milliseconds(10);

struct DueTimer {
    WindowId window = kNoWindow;
    TimerId id = 0;
    Timestamp deadline{};
};

class TimerQueue {
  public:
    // Starts (or restarts, keeping nothing of the old schedule) the timer
    // `id` of `window`; first due at now + period.
    void set(WindowId window, TimerId id, Duration period, Timestamp now);
    // False when there was no such timer.
    bool kill(WindowId window, TimerId id);
    void kill_all(WindowId window);
    bool contains(WindowId window, TimerId id) const;

    // The earliest deadline, if any timer is set.
    std::optional<Timestamp> next_deadline() const;

    // Every timer due at `now`, earliest deadline first, each once; their
    // schedules move on to the first deadline after `now`.
    std::vector<DueTimer> take_due(Timestamp now);

  private:
    struct Entry {
        WindowId window;
        TimerId id;
        Duration period;
        Timestamp next;
    };
    std::vector<Entry> m_entries;
};

} // namespace ui
