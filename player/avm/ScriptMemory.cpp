#include "player/avm/ScriptMemory.h"

#include "player/avm/Value.h"

#include <algorithm>
#include <map>
#include <vector>

namespace avm {

std::size_t value_bytes(const Value& value) {
    return value.is_string() ? value.as_string().size() : 0;
}

base::Status ScriptMemory::reserve(std::size_t bytes, std::string_view what) {
    if (m_used + kKeptBytes > m_limit || bytes > m_limit - kKeptBytes - m_used)
        return base::Error{"the scripts' memory budget (" + std::to_string(m_limit >> 20) +
                               " MiB) is used up: " + std::string(what) + " was refused",
                           0};
    m_used += bytes;
    m_peak = std::max(m_peak, m_used);
    return {};
}

bool ScriptMemory::reserve_kept(std::size_t bytes) {
    if (bytes > m_limit - m_used)
        return false;
    m_used += bytes;
    m_peak = std::max(m_peak, m_used);
    return true;
}

void ScriptMemory::release(std::size_t bytes) {
    m_used -= std::min(m_used, bytes);
}

void ScriptMemory::break_cycles() {
    // First every member map is moved out while all objects are alive; only
    // then are the maps destroyed, which may end objects (and so change the
    // set), none of them still to be visited.
    std::vector<std::map<std::string, Value>> taken;
    taken.reserve(m_objects.size());
    for (Object* object : m_objects)
        taken.push_back(std::exchange(object->members, {}));
    taken.clear();
}

} // namespace avm
