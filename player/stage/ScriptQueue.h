#pragma once

// The scripts waiting to run and the interpreter that runs them, in the
// order described at the top of Stage.cpp: queued scripts one at a time,
// what a running script sets off right after it. All scripts of one frame
// tick (or one pointer event) share one action budget, so scripts that keep
// jumping into each other end with a report instead of a hang.

#include "player/avm/Interpreter.h"
#include "player/avm/ScriptHost.h"
#include "player/stage/DisplayList.h"
#include "player/stage/Reports.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace stage {

struct ScriptJob {
    uint32_t clip = 0;
    const swf::ActionList* actions = nullptr;
    int frame = 0;          // frame scripts: their frame; 0 for a button handler
    uint16_t button_id = 0; // button handlers: the button's character
};

class ScriptQueue {
  public:
    // What the scripts act on and where their failures go; both must
    // outlive the queue.
    ScriptQueue(const DisplayList& display, Reports& reports)
        : m_display(display), m_reports(reports) {}

    // A frame tick or a pointer event begins: the budget is full again.
    void renew_budget() {
        m_spent += avm::kActionsPerTick - m_budget.remaining;
        m_budget.remaining = avm::kActionsPerTick;
    }
    // All the budget used since the start, in actions.
    uint64_t work_done() const { return m_spent + avm::kActionsPerTick - m_budget.remaining; }
    // Work a script can ask for again and again that is not actions (a jump
    // rebuilding a timeline) counts against the budget too.
    void charge(std::size_t work);
    // Work that counts only when a script asked for it (making instances):
    // what a timeline places on its own is bounded by the display list.
    void charge_script_work(std::size_t work) {
        if (m_in_script)
            charge(work);
    }

    // Queued while a script runs, the job runs right after it.
    void queue(ScriptJob job);
    // Runs the queued scripts on `host` until none is left; a script whose
    // clip is gone is skipped. When the budget runs out, the rest are
    // dropped with a report naming frame tick `tick`.
    void run(avm::ScriptHost& host, uint64_t tick);

  private:
    void record_error(const ScriptJob& job, const base::Error& error);

    const DisplayList& m_display;
    Reports& m_reports;
    avm::Interpreter m_interpreter;
    avm::ActionBudget m_budget{avm::kActionsPerTick};
    uint64_t m_spent = 0;
    std::deque<ScriptJob> m_queue;
    std::vector<ScriptJob> m_spawned; // queued by the running script
    bool m_in_script = false;
};

} // namespace stage
