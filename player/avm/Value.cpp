/*
 * Keeps plain objects and their memory accounts in step. make_object charges an object's fixed
 * cost, set_member and delete_member adjust the charge as members change, and the destructor gives
 * back the whole of `charged`. The budget is held weakly, so objects may outlive it and then skip
 * the accounting.
 */
#include "player/avm/Value.h"

#include "player/avm/ScriptMemory.h"

#include <utility>
#include <vector>

namespace avm {

const char* value_type_name(ValueType type) {
    switch (type) {
    case ValueType::Undefined:
        return "undefined";
    case ValueType::Null:
        return "null";
    case ValueType::Boolean:
        return "boolean";
    case ValueType::Number:
        return "number";
    case ValueType::String:
        return "string";
    case ValueType::MovieClip:
        return "movieclip";
    case ValueType::Object:
        return "object";
    }
    return "undefined";
}

namespace {

constexpr std::size_t kObjectBytes = sizeof(Object) + kEntryOverheadBytes;

// A member object counts only as an entry here, since value_bytes is 0 for it; it carries its own
// charge.
std::size_t entry_bytes(const std::string& name, const Value& value) {
    return kEntryOverheadBytes + name.size() + value_bytes(value);
}

// Moves the objects that `members` holds into `pending` and empties it.
void take_objects(std::map<std::string, Value>& members, std::vector<ObjectRef>& pending) {
    for (auto& [name, value] : members)
        if (value.type() == ValueType::Object)
            pending.push_back(value.as_object());
    members.clear();
}

} // namespace

Object::Object(const std::shared_ptr<ScriptMemory>& memory_) : memory(memory_) {
    if (memory_)
        memory_->adopt(this);
}

Object::~Object() {
    // Each object taken here has its members moved out before it dies, so
    // its own destructor finds nothing to free: the chain unwinds in this
    // loop, not on the call stack.
    std::vector<ObjectRef> pending;
    take_objects(members, pending);
    while (!pending.empty()) {
        ObjectRef next = std::move(pending.back());
        pending.pop_back();
        // A count of 1 means `next` is the last owner and the object dies at the end of this pass.
        // Objects held elsewhere keep their members. One listed twice in `pending` is skipped at
        // count 2 and emptied on its second turn.
        if (next.use_count() == 1)
            take_objects(next->members, pending);
    }
    if (auto m = memory.lock()) {
        m->release(charged);
        m->forget(this);
    }
}

base::Status Object::set_member(const std::string& name, Value value) {
    auto it = members.find(name);
    const std::size_t old_bytes = it == members.end() ? 0 : entry_bytes(name, it->second);
    const std::size_t new_bytes = entry_bytes(name, value);
    if (auto m = memory.lock()) {
        if (new_bytes > old_bytes) {
            // Reserving before the map is touched means a refusal leaves the old value and both
            // counts unchanged. Replacing "ab" with "abcde" under the name "x" goes from 131 to
            // 134 bytes and so reserves 3.
            TRY(m->reserve(new_bytes - old_bytes, "a member of an object"));
            charged += new_bytes - old_bytes;
        } else {
            m->release(old_bytes - new_bytes);
            charged -= old_bytes - new_bytes;
        }
    }
    if (it == members.end())
        members.emplace(name, std::move(value));
    else
        it->second = std::move(value);
    return {};
}

bool Object::delete_member(const std::string& name) {
    auto it = members.find(name);
    if (it == members.end())
        return false;
    // Measured before the erase, because the stored value is part of the sum.
    const std::size_t bytes = entry_bytes(name, it->second);
    if (auto m = memory.lock()) {
        m->release(bytes);
        charged -= std::min(charged, bytes);
    }
    members.erase(it);
    return true;
}

base::Result<ObjectRef> make_object(const std::shared_ptr<ScriptMemory>& memory) {
    if (memory)
        TRY(memory->reserve(kObjectBytes, "a new object"));
    auto object = std::make_shared<Object>(memory);
    // The constructor only registers the object, so the reserved bytes are recorded here for the
    // destructor to release.
    object->charged = memory ? kObjectBytes : 0;
    return object;
}

} // namespace avm
