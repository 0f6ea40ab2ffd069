/*
 * Takes script jobs from the front of a deque, hands each to the interpreter, then splices in what
 * it queued meanwhile. A flag raised around the interpreter call decides which list a new job
 * joins. A failing script becomes a report and the loop goes on.
 */
#include "player/stage/ScriptQueue.h"

#include <algorithm>
#include <string>

namespace stage {

void ScriptQueue::charge(std::size_t work) {
    // Clamped because the budget is unsigned: with 5 left, a charge of 8 leaves 0 instead of
    // wrapping to a huge allowance.
    m_budget.remaining -= std::min<uint64_t>(m_budget.remaining, work);
}

void ScriptQueue::queue(ScriptJob job) {
    if (m_in_script)
        m_spawned.push_back(job);
    else
        m_queue.push_back(job);
}

void ScriptQueue::run(avm::ScriptHost& host, uint64_t tick) {
    while (!m_queue.empty()) {
        ScriptJob job = m_queue.front();
        m_queue.pop_front();
        if (!m_display.lookup(job.clip))
            continue;
        m_in_script = true;
        base::Status status =
            m_interpreter.run(*job.actions, avm::ClipRef{job.clip}, host, m_budget);
        m_in_script = false;
        if (status.is_error())
            record_error(job, status.error());
        // With B and C waiting, a script that queued X and Y leaves X, Y, B, C.
        m_queue.insert(m_queue.begin(), m_spawned.begin(), m_spawned.end());
        m_spawned.clear();
        // Tested after the splice, so the count of dropped scripts includes those just set off.
        if (m_budget.remaining == 0) {
            if (!m_queue.empty())
                m_reports.add(
                    {"frame tick " + std::to_string(tick),
                     "the action budget (" + std::to_string(avm::kActionsPerTick) +
                         " actions a frame tick) ran out: " + std::to_string(m_queue.size()) +
                         (m_queue.size() == 1 ? " queued script was" : " queued scripts were") +
                         " dropped"});
            m_queue.clear();
        }
    }
}

void ScriptQueue::record_error(const ScriptJob& job, const base::Error& error) {
    std::string where;
    if (job.frame > 0)
        where = "frame " + std::to_string(job.frame);
    else if (job.button_id > 0)
        where = "button " + std::to_string(job.button_id);
    else
        where = "script";
    if (const Instance* clip = m_display.lookup(job.clip))
        where += (job.frame > 0 ? " of " : " on ") + report_path(*clip);
    m_reports.add({where, error.reason + " (action " + std::to_string(error.offset) + ")"});
}

} // namespace stage
