#pragma once

// The instances of a playing movie: the main timeline's clip and the tree
// under it, each instance found by its id. It makes and removes instances
// and holds the limits a runaway movie meets; what an instance does once it
// is there (entering frames, showing a button's state, a field's text) is
// the stage's.
//
// A removed instance stays alive until release_removed(): a script that is
// running may still be acting on it, or on its parent.

#include "base/Result.h"
#include "player/stage/Instance.h"
#include "player/stage/Reports.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace stage {

class DisplayList {
  public:
    // `memory` is charged for every instance and must outlive the list.
    DisplayList(const movie::Timeline& main_timeline, avm::ScriptMemory& memory);
    ~DisplayList();
    DisplayList(const DisplayList&) = delete;
    DisplayList& operator=(const DisplayList&) = delete;

    Instance& root() { return *m_root; }
    const Instance& root() const { return *m_root; }
    // The instance by id while it is on the list, else nullptr.
    Instance* lookup(uint32_t id) const;

    // A new instance of `character` (not a font) at `key` of `parent`,
    // replacing the one there; nullptr when it would nest too deep, the
    // list is full or the memory budget used up (the refusal is counted for
    // report_refusals).
    Instance* insert(Instance& parent, int32_t key, const movie::Character& character,
                     bool from_timeline);
    // Takes `instance` and everything under it off the list; the main
    // timeline stays.
    void remove(Instance& instance);
    // Gives `instance` a new name, keeping its parent's index of names; an
    // error when the memory budget cannot hold the name.
    base::Status rename(Instance& instance, std::string name);
    // A variable of a clip set, charged to the memory budget.
    base::Status set_variable(Instance& clip, std::string_view name, const avm::Value& value);
    // Frees what was removed, once no script can name it any more.
    void release_removed() { m_removed.clear(); }

    // Placements a limit refused: a runaway movie meets a limit over and
    // over, so each limit is reported once per run of scripts, with a count.
    void report_refusals(Reports& reports);

  private:
    struct Refusals {
        std::string first_parent;
        std::size_t count = 0;
    };

    avm::ScriptMemory& m_memory;
    std::unique_ptr<Instance> m_root;
    std::unordered_map<uint32_t, Instance*> m_instances;
    std::vector<std::unique_ptr<Instance>> m_removed;
    uint32_t m_next_id = 1;
    Refusals m_too_deep;
    Refusals m_list_full;
    Refusals m_no_memory;
};

// "_root", "_root.cell2".
std::string dotted_path(const Instance& instance);
// The dotted path as a report names the instance: at most
// kMaxReportPathBytes, each name cut to kMaxReportNameBytes and the middle
// of a deep path left out ("..."), so that a movie failing on every tick
// under clips with megabyte names does not copy them into every report.
constexpr std::size_t kMaxReportNameBytes = 48;
constexpr std::size_t kMaxReportPathBytes = 256;
std::string report_path(const Instance& instance);
// The child of `parent` named `name` (in any case), the first in depth
// order when several share it, or nullptr.
Instance* child_named(const Instance& parent, std::string_view name);

} // namespace stage
