#include "player/render/MorphShapes.h"

#include <algorithm>
#include <vector>

namespace render {

const movie::ShapeGeometry& MorphShapes::at(const swf::DefineMorphShape& morph, uint16_t ratio) {
    auto found = m_shapes.find(Key{&morph, ratio});
    if (found == m_shapes.end() || found->second.id != morph.id ||
        found->second.start_edges != morph.start_edges.size()) {
        // A new morph at an old address: its old flattening goes too, as the
        // new geometry may well take the old one's address.
        Entry entry{movie::decode_morph(morph, ratio), morph.id, morph.start_edges.size(), m_frame};
        if (found != m_shapes.end()) {
            m_flattened.forget(found->second.geometry);
            m_shapes.erase(found);
        }
        found = m_shapes.emplace(Key{&morph, ratio}, std::move(entry)).first;
    }
    found->second.last_used = m_frame;
    return found->second.geometry;
}

const movie::ShapeGeometry* MorphShapes::keep(const swf::DefineMorphShape& morph, uint16_t ratio) {
    auto found = m_shapes.find(Key{&morph, ratio});
    if (found == m_shapes.end())
        return nullptr;
    found->second.last_used = m_frame;
    return &found->second.geometry;
}

void MorphShapes::end_frame() {
    std::vector<std::map<Key, Entry>::iterator> idle;
    for (auto it = m_shapes.begin(); it != m_shapes.end(); ++it) {
        if (it->second.last_used != m_frame)
            idle.push_back(it);
    }
    std::sort(idle.begin(), idle.end(),
              [](auto a, auto b) { return a->second.last_used < b->second.last_used; });
    std::size_t dropped = 0;
    for (auto it : idle) {
        bool const too_old = m_frame - it->second.last_used > kIdleFrames;
        bool const too_many = idle.size() - dropped > kIdleLimit;
        if (!too_old && !too_many)
            break;
        m_flattened.forget(it->second.geometry);
        m_shapes.erase(it);
        ++dropped;
    }
    m_flattened.end_frame();
    ++m_frame;
}

} // namespace render
