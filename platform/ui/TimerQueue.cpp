/*
 * Keeps a flat list of periodic timers, at most one entry per pair of window and id, each holding
 * its period and next deadline. A caller can sleep until next_deadline(), then pass the current
 * time to take_due(), which reports what has come due and moves those entries on. The class reads
 * no clock, so the times passed in must share one time base.
 */
#include "platform/ui/TimerQueue.h"

#include <algorithm>

namespace ui {

void TimerQueue::set(WindowId window, TimerId id, Duration period, Timestamp now) {
    period = std::max(period, kMinimumTimerPeriod);
    for (auto& entry : m_entries) {
        if (entry.window == window && entry.id == id) {
            entry.period = period;
            entry.next = now + period;
            return;
        }
    }
    m_entries.push_back(Entry{window, id, period, now + period});
}

bool TimerQueue::kill(WindowId window, TimerId id) {
    auto removed =
        std::erase_if(m_entries, [&](const Entry& e) { return e.window == window && e.id == id; });
    return removed > 0;
}

void TimerQueue::kill_all(WindowId window) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.window == window; });
}

bool TimerQueue::contains(WindowId window, TimerId id) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.window == window && e.id == id; });
}

std::optional<Timestamp> TimerQueue::next_deadline() const {
    std::optional<Timestamp> earliest;
    for (const auto& entry : m_entries) {
        if (!earliest || entry.next < *earliest)
            earliest = entry.next;
    }
    return earliest;
}

std::vector<DueTimer> TimerQueue::take_due(Timestamp now) {
    std::vector<DueTimer> due;
    // An entry due exactly at `now` counts.
    for (auto& entry : m_entries) {
        if (entry.next > now)
            continue;
        due.push_back(DueTimer{entry.window, entry.id, entry.next});
        // Skip the deadlines already missed, staying on the grid start + k * period.
        auto missed = (now - entry.next) / entry.period;
        // With next = 100 ms, period 50 ms and now = 230 ms, missed is 2 and next becomes 250 ms.
        // The minimum period set() applies keeps the divisor above zero.
        entry.next += entry.period * (missed + 1);
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const DueTimer& a, const DueTimer& b) { return a.deadline < b.deadline; });
    return due;
}

} // namespace ui
