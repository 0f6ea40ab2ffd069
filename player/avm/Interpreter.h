#pragma once

// The action interpreter: one dispatch loop over a decoded action list.
// A script runs against a ScriptHost, with its own clip as the default
// target. Runaway scripts end on the action budget (shared by every
// script of one frame tick, so a chain of scripts that keep starting each
// other ends too); the value stack, nested Call actions and the length of
// any text a script makes are bounded.
// Any error stops the script that met it, and only that script.

#include "base/Result.h"
#include "player/avm/BranchMap.h"
#include "player/avm/ScriptHost.h"
#include "swf/Action.h"

#include <cstdint>
#include <unordered_map>

namespace avm {

struct ActionBudget {
    uint64_t remaining = 0;
};

constexpr uint64_t kActionsPerTick = 1'000'000;
// An action costs one from the budget, and more for the work it does that
// grows with its operands: one more for every kTextBytesPerAction bytes of
// text it reads or makes, for every step of a target path it follows, and
// (in the stage) for every frame a jump walks and every child it
// reconciles. So no tick of any movie does much more work than a tick of
// a million plain actions.
constexpr std::size_t kTextBytesPerAction = 64;
// Actions that look a name up in a clip or object, make an object, or
// find a frame by label cost this many more: measured, each is twenty to
// forty times the work of a plain action (bench/hostile).
constexpr uint64_t kLookupCost = 20;
constexpr std::size_t kMaxStack = 4096;
constexpr int kMaxCallDepth = 16;
// Doubling a text a few dozen times would otherwise take all the memory.
// A text is at most kMaxTextBytes long (as much as an input field holds),
// and the texts on one script's stack together at most kMaxStackTextBytes.
constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxStackTextBytes = std::size_t{16} << 20;
constexpr int kRegisterCount = 4;

struct ScriptRun;

class Interpreter {
  public:
    // Errors carry the index of the failing action as their offset.
    base::Status run(const swf::ActionList& actions, ClipRef clip, ScriptHost& host,
                     ActionBudget& budget);

  private:
    base::Status execute(const swf::ActionList& actions, ScriptRun& run, int depth);
    const BranchMap& branches(const swf::ActionList& actions);

    std::unordered_map<const swf::ActionList*, BranchMap> m_branches;
};

} // namespace avm
