#include "player/stage/DisplayList.h"

#include "base/Result.h"

#include <utility>

namespace stage {

namespace {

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

DisplayList::DisplayList(const movie::Timeline& main_timeline) {
    m_root = std::make_unique<Instance>();
    m_root->id = m_next_id++;
    m_root->kind = InstanceKind::Clip;
    m_root->timeline = &main_timeline;
    m_instances[m_root->id] = m_root.get();
}

Instance* DisplayList::lookup(uint32_t id) const {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? nullptr : it->second;
}

Instance* DisplayList::insert(Instance& parent, int32_t key, const movie::Character& character,
                              bool from_timeline) {
    VERIFY(character.kind != movie::CharacterKind::Font);
    if (auto old = parent.children.find(key); old != parent.children.end())
        remove(*old->second);
    int nesting = 0;
    for (const Instance* p = &parent; p; p = p->parent)
        ++nesting;
    if (nesting > kMaxNesting || m_instances.size() >= kMaxInstances) {
        Refusals& refusals = nesting > kMaxNesting ? m_too_deep : m_list_full;
        if (refusals.count++ == 0)
            refusals.first_parent = dotted_path(parent);
        return nullptr;
    }
    auto owned = std::make_unique<Instance>();
    Instance& i = *owned;
    i.id = m_next_id++;
    i.kind = kind_of(character);
    i.character = &character;
    i.parent = &parent;
    i.depth_key = key;
    i.from_timeline = from_timeline;
    parent.children[key] = std::move(owned);
    m_instances[i.id] = &i;
    return &i;
}

void DisplayList::remove(Instance& instance) {
    if (!instance.parent)
        return; // the main timeline stays
    std::vector<Instance*> pending{&instance};
    while (!pending.empty()) {
        Instance* i = pending.back();
        pending.pop_back();
        m_instances.erase(i->id);
        for (auto& [key, child] : i->children)
            pending.push_back(child.get());
    }
    auto& siblings = instance.parent->children;
    auto it = siblings.find(instance.depth_key);
    VERIFY(it != siblings.end() && it->second.get() == &instance);
    m_removed.push_back(std::move(it->second));
    siblings.erase(it);
}

void DisplayList::report_refusals(Reports& reports) {
    auto say = [&reports](Refusals& r, const std::string& limit) {
        if (r.count == 0)
            return;
        reports.add({std::exchange(r.first_parent, {}),
                     limit + ": " + std::to_string(r.count) +
                         (r.count == 1 ? " placement was" : " placements were") + " refused"});
        r.count = 0;
    };
    say(m_too_deep, "clips nest deeper than " + std::to_string(kMaxNesting) + " levels");
    say(m_list_full, "the display list is full (" + std::to_string(kMaxInstances) + " objects)");
}

std::string dotted_path(const Instance& instance) {
    if (!instance.parent)
        return "_root";
    return dotted_path(*instance.parent) + "." + instance.name;
}

Instance* child_named(const Instance& parent, std::string_view name) {
    for (const auto& [key, child] : parent.children)
        if (!child->name.empty() && same_name(child->name, name))
            return child.get();
    return nullptr;
}

} // namespace stage
