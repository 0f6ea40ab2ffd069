/*
 * Records a running sum of encoded action sizes, then finds branch targets in it by binary search.
 * Sizes of 1, 5 and 2 bytes give starts 0, 1, 6 and 8: offset 6 is action 2, offset 8 is the end,
 * and offset 3 is an error.
 */
#include "player/avm/BranchMap.h"

#include "swf/Write.h"

#include <algorithm>
#include <string>

namespace avm {

BranchMap::BranchMap(const swf::ActionList& actions) {
    m_starts.reserve(actions.size() + 1);
    std::size_t at = 0;
    for (const swf::Action& a : actions) {
        m_starts.push_back(at);
        at += swf::encoded_size(a);
    }
    // The extra entry makes the end a valid target and lets end_of read index + 1 for the last
    // action.
    m_starts.push_back(at);
}

base::Result<std::size_t> BranchMap::index_at(int64_t byte_offset) const {
    // The sign is tested first, because the unsigned cast would turn a negative offset into a huge
    // one.
    if (byte_offset < 0 || static_cast<uint64_t>(byte_offset) > m_starts.back())
        return base::Error{
            "a branch leads outside the script (to byte " + std::to_string(byte_offset) + ")", 0};
    auto it =
        std::lower_bound(m_starts.begin(), m_starts.end(), static_cast<std::size_t>(byte_offset));
    if (it == m_starts.end() || *it != static_cast<std::size_t>(byte_offset))
        return base::Error{"a branch leads into the middle of an action (byte " +
                               std::to_string(byte_offset) + ")",
                           0};
    return static_cast<std::size_t>(it - m_starts.begin());
}

} // namespace avm
