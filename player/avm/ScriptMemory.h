#pragma once

// The one memory budget for everything a movie's scripts keep: the
// variables of clips, plain objects and their members, the instances on
// the display list (attached clips and all), their names, and the reports
// waiting to be taken. A movie that keeps asking for more (a 4 MiB text
// stored under new names in a loop) is refused with a clear report once the
// budget is used up, instead of taking the machine's memory.
//
// It also knows every plain object alive, so that objects that hold each
// other (o.self = o) are taken apart when the movie ends rather than kept
// forever by their own references.

#include "base/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>

namespace avm {

class Value;
struct Object;

// The game keeps a few kilobytes (six variables, a dozen clips); a full
// display list of 100000 instances takes about a third of this.
constexpr std::size_t kScriptMemoryBytes = std::size_t{128} << 20;

// What one entry of a map costs beyond its name and value: the node, its
// links and the allocator's own.
constexpr std::size_t kEntryOverheadBytes = 128;

// The bytes a value keeps beyond the slot it sits in: its text. Objects
// count their own members.
std::size_t value_bytes(const Value& value);

// The last megabyte of the budget, kept for the pending reports (which
// hold at most that much).
constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

class ScriptMemory {
  public:
    explicit ScriptMemory(std::size_t limit = kScriptMemoryBytes) : m_limit(limit) {}
    ScriptMemory(const ScriptMemory&) = delete;
    ScriptMemory& operator=(const ScriptMemory&) = delete;

    // Takes `bytes` from the budget, or refuses with a reason naming `what`
    // and takes nothing. The last kKeptBytes are not given out here.
    base::Status reserve(std::size_t bytes, std::string_view what);
    // The same from the whole budget, kept bytes included: for the reports,
    // so that the report saying the budget is used up still finds room.
    bool reserve_kept(std::size_t bytes);
    void release(std::size_t bytes);

    std::size_t used() const { return m_used; }
    std::size_t peak() const { return m_peak; }
    std::size_t limit() const { return m_limit; }

    // Objects register themselves while they live.
    void adopt(Object* object) { m_objects.insert(object); }
    void forget(Object* object) { m_objects.erase(object); }
    std::size_t objects() const { return m_objects.size(); }
    // Empties every live object, so that cycles among them fall apart.
    void break_cycles();

  private:
    std::size_t m_limit;
    std::size_t m_used = 0;
    std::size_t m_peak = 0;
    std::unordered_set<Object*> m_objects;
};

} // namespace avm
