/*
 * Keeps the tree of placed instances and the records that must agree with it: an id map over the
 * whole list and, in each parent, an index from names to depth keys. insert hangs a new instance
 * under its parent without a name; rename then enters the name in the index, and remove undoes
 * both. Removed subtrees move to m_removed, where they stay valid until release_removed.
 * Instances, names and variables are charged to one memory budget, and each instance remembers its
 * own share so that it can be given back.
 */
#include "player/stage/DisplayList.h"

#include "base/Result.h"
#include "base/Utf8.h"

#include <string_view>
#include <utility>
#include <vector>

namespace stage {

namespace {

// Must run while the instance still has its old name, which is the key looked up here. Siblings
// may share a name, so only this depth key goes; the entry itself goes with its last key.
void forget_name(Instance& instance) {
    if (instance.name.empty() || !instance.parent)
        return;
    auto& index = instance.parent->named_children;
    auto it = index.find(instance.name);
    if (it == index.end())
        return;
    it->second.erase(instance.depth_key);
    if (it->second.empty())
        index.erase(it);
}

InstanceKind kind_of(const movie::Character& c) {
    switch (c.kind) {
    case movie::CharacterKind::Shape:
        return InstanceKind::Shape;
    case movie::CharacterKind::MorphShape:
        return InstanceKind::MorphShape;
    case movie::CharacterKind::StaticText:
        return InstanceKind::StaticText;
    case movie::CharacterKind::EditText:
        return InstanceKind::EditText;
    case movie::CharacterKind::Button:
        return InstanceKind::Button;
    case movie::CharacterKind::Sprite:
        return InstanceKind::Clip;
    case movie::CharacterKind::Font:
        break;
    }
    return InstanceKind::Shape; // fonts are never placed: the loader refuses it
}

} // namespace

DisplayList::DisplayList(const movie::Timeline& main_timeline, avm::ScriptMemory& memory)
    : m_memory(memory) {
    // The root does not come from insert: it has no parent or character, and no kInstanceBytes are
    // reserved for it.
    m_root = std::make_unique<Instance>();
    m_root->id = m_next_id++;
    m_root->kind = InstanceKind::Clip;
    m_root->timeline = &main_timeline;
    m_instances[m_root->id] = m_root.get();
}

DisplayList::~DisplayList() {
    m_memory.release(m_root->charged_bytes);
    // The root is in the map too; it is skipped because its share was released just above.
    for (auto& [id, instance] : m_instances)
        if (instance != m_root.get())
            m_memory.release(instance->charged_bytes);
}

Instance* DisplayList::lookup(uint32_t id) const {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? nullptr : it->second;
}

Instance* DisplayList::insert(Instance& parent, int32_t key, const movie::Character& character,
                              bool from_timeline) {
    VERIFY(character.kind != movie::CharacterKind::Font);
    // The old instance goes before the limits are tested, so its place and bytes are free again
    // and replacing works on a full list. It stays removed even if the new one is then refused.
    if (auto old = parent.children.find(key); old != parent.children.end())
        remove(*old->second);
    int nesting = 0;
    for (const Instance* p = &parent; p; p = p->parent)
        ++nesting;
    // The reservation comes last in the condition, so it is made only when the other limits allow
    // the instance; a refusal for depth or count leaves nothing to give back.
    const bool no_memory = nesting <= kMaxNesting && m_instances.size() < kMaxInstances &&
                           m_memory.reserve(kInstanceBytes, "a new instance").is_error();
    if (nesting > kMaxNesting || m_instances.size() >= kMaxInstances || no_memory) {
        Refusals& refusals = nesting > kMaxNesting ? m_too_deep
                             : no_memory           ? m_no_memory
                                                   : m_list_full;
        // Only the first refusal since the last report builds a path; later ones just add to the
        // count.
        if (refusals.count++ == 0)
            refusals.first_parent = report_path(parent);
        return nullptr;
    }
    auto owned = std::make_unique<Instance>();
    Instance& i = *owned;
    i.id = m_next_id++;
    i.kind = kind_of(character);
    // Kept by address, so the character must outlive the instance.
    i.character = &character;
    i.parent = &parent;
    i.depth_key = key;
    i.from_timeline = from_timeline;
    i.charged_bytes = kInstanceBytes;
    parent.children[key] = std::move(owned);
    m_instances[i.id] = &i;
    return &i;
}

void DisplayList::remove(Instance& instance) {
    if (!instance.parent)
        return; // the main timeline stays
    // Walks the subtree with its own stack instead of recursion. Each instance loses its id and
    // gives back its share, which is set to 0 so it cannot be released twice. Descendants stay
    // owned by their parents, so only the top one moves to m_removed.
    std::vector<Instance*> pending{&instance};
    while (!pending.empty()) {
        Instance* i = pending.back();
        pending.pop_back();
        m_instances.erase(i->id);
        m_memory.release(std::exchange(i->charged_bytes, 0));
        for (auto& [key, child] : i->children)
            pending.push_back(child.get());
    }
    forget_name(instance);
    auto& siblings = instance.parent->children;
    auto it = siblings.find(instance.depth_key);
    // The instance must still hang at its depth key; ownership is moved out before the erase,
    // which would otherwise destroy it.
    VERIFY(it != siblings.end() && it->second.get() == &instance);
    m_removed.push_back(std::move(it->second));
    siblings.erase(it);
}

base::Status DisplayList::rename(Instance& instance, std::string name) {
    if (instance.name == name)
        return {};
    // Only the difference is charged: "ab" to "abcde" reserves 3 bytes. Reserving comes before any
    // change, so a failure leaves name and index as they were.
    if (name.size() > instance.name.size()) {
        TRY(m_memory.reserve(name.size() - instance.name.size(), "an instance name"));
        instance.charged_bytes += name.size() - instance.name.size();
    } else {
        m_memory.release(instance.name.size() - name.size());
        instance.charged_bytes -= instance.name.size() - name.size();
    }
    // The order matters: out of the index under the old name, then the change, then in under the
    // new one. Empty names are not indexed.
    forget_name(instance);
    instance.name = std::move(name);
    if (!instance.name.empty() && instance.parent)
        instance.parent->named_children[instance.name].insert(instance.depth_key);
    return {};
}

base::Status DisplayList::set_variable(Instance& clip, std::string_view name,
                                       const avm::Value& value) {
    auto it = clip.variables.find(name);
    const std::size_t new_bytes = avm::value_bytes(value);
    if (it == clip.variables.end()) {
        // A new variable costs its name and a fixed overhead besides its value; a later change of
        // value pays or returns only the difference in value bytes.
        const std::size_t bytes = avm::kEntryOverheadBytes + name.size() + new_bytes;
        TRY(m_memory.reserve(bytes, "a new variable"));
        clip.charged_bytes += bytes;
        clip.variables.emplace(std::string(name), value);
        return {};
    }
    const std::size_t old_bytes = avm::value_bytes(it->second);
    if (new_bytes > old_bytes) {
        TRY(m_memory.reserve(new_bytes - old_bytes, "a variable's new value"));
        clip.charged_bytes += new_bytes - old_bytes;
    } else {
        m_memory.release(old_bytes - new_bytes);
        clip.charged_bytes -= old_bytes - new_bytes;
    }
    it->second = value;
    return {};
}

void DisplayList::report_refusals(Reports& reports) {
    auto say = [&reports](Refusals& r, const std::string& limit) {
        if (r.count == 0)
            return;
        // Path and count are both reset once reported, so the next run of scripts starts afresh.
        reports.add({std::exchange(r.first_parent, {}),
                     limit + ": " + std::to_string(r.count) +
                         (r.count == 1 ? " placement was" : " placements were") + " refused"});
        r.count = 0;
    };
    say(m_too_deep, "clips nest deeper than " + std::to_string(kMaxNesting) + " levels");
    say(m_list_full, "the display list is full (" + std::to_string(kMaxInstances) + " objects)");
    // The shift turns bytes into MiB: 16777216 >> 20 is 16.
    say(m_no_memory, "the scripts' memory budget (" + std::to_string(m_memory.limit() >> 20) +
                         " MiB) is used up");
}

std::string dotted_path(const Instance& instance) {
    if (!instance.parent)
        return "_root";
    return dotted_path(*instance.parent) + "." + instance.name;
}

namespace {

// `text` cut to at most `bytes`, at a character's start.
std::string_view utf8_prefix(std::string_view text, std::size_t bytes) {
    return text.substr(0, base::character_start(text, bytes));
}

} // namespace

std::string report_path(const Instance& instance) {
    // Collected from the instance upwards and read backwards below; the main timeline is left out,
    // as "_root" stands for it.
    std::vector<const Instance*> chain; // as deep as clips nest, no more
    for (const Instance* i = &instance; i->parent; i = i->parent)
        chain.push_back(i);
    std::string path = "_root";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const std::string& name = (*it)->name;
        path += ".";
        path += utf8_prefix(name, kMaxReportNameBytes);
        if (name.size() > kMaxReportNameBytes)
            path += "...";
    }
    if (path.size() <= kMaxReportPathBytes)
        return path;
    // The first levels and the last ones, the middle left out.
    constexpr std::size_t kHead = kMaxReportPathBytes / 2 - 3;
    // With 256 bytes in all, the head gets 256 / 2 - 3 = 125 and the tail 256 - 125 - 3 = 128, the
    // 3 being the dots.
    const std::size_t tail_bytes = kMaxReportPathBytes - kHead - 3;
    std::size_t tail = path.size() - tail_bytes;
    // A tail that would start inside a character moves forward to the next one, so the result can
    // only get shorter, not pass the limit.
    if (base::character_start(path, tail) != tail)
        tail = base::next_character(path, tail);
    return std::string(utf8_prefix(path, kHead)) + "..." + path.substr(tail);
}

Instance* child_named(const Instance& parent, std::string_view name) {
    auto named = parent.named_children.find(name);
    if (named == parent.named_children.end() || named->second.empty())
        return nullptr;
    auto child = parent.children.find(*named->second.begin());
    // Holds because insert, rename and remove keep the index in step with the children; code that
    // changes either must do the same.
    VERIFY(child != parent.children.end());
    return child->second.get();
}

} // namespace stage
