#pragma once

// What the movie's scripts report, kept until the player takes them: a
// script that failed (it stopped, the movie went on), a limit that refused
// placements, text a field could not hold, or a line of Trace output. A
// movie that fails on every frame, or traces a long text in a loop, cannot
// fill the memory with reports: past kMaxPendingReports reports or
// kMaxPendingReportBytes bytes they are only counted. What they hold counts
// against the scripts' memory budget until taken, in the part of it kept
// for them.

#include "player/avm/ScriptMemory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace stage {

struct ScriptError {
    enum class Kind : uint8_t { Error, Trace };
    std::string where;  // "frame 79 of _root", "button 34 on _root"
    std::string reason; // or the traced text
    Kind kind = Kind::Error;
};

// At most this many reports wait to be taken; the rest are counted.
constexpr std::size_t kMaxPendingReports = 1000;
constexpr std::size_t kMaxPendingReportBytes = avm::kKeptBytes;

class Reports {
  public:
    explicit Reports(avm::ScriptMemory& memory) : m_memory(memory) {}
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;
    ~Reports() { m_memory.release(m_bytes); }

    void add(ScriptError report);
    // The reports since the last call, oldest first, and a last one that
    // counts those dropped.
    std::vector<ScriptError> take();

  private:
    avm::ScriptMemory& m_memory;
    std::vector<ScriptError> m_reports;
    std::size_t m_bytes = 0; // what m_reports holds, as charged
    std::size_t m_dropped = 0;
};

} // namespace stage
