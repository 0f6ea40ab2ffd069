#pragma once

// Branches (Jump, If) and frame counts of WaitForFrame name byte offsets
// into the stored action list; the interpreter walks a list of decoded
// actions. A BranchMap turns byte offsets into action indices, by the
// sizes the format's writer gives each action.

#include "base/Result.h"
#include "swf/Action.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace avm {

class BranchMap {
  public:
    explicit BranchMap(const swf::ActionList& actions);
    // The index of the action that starts `byte_offset` bytes into the list,
    // or the list's size for its end; an error for an offset inside an
    // action or outside the list.
    base::Result<std::size_t> index_at(int64_t byte_offset) const;
    // Byte offset just after action `index`.
    int64_t end_of(std::size_t index) const { return static_cast<int64_t>(m_starts[index + 1]); }

  private:
    std::vector<std::size_t> m_starts; // one per action, plus the end
};

} // namespace avm
