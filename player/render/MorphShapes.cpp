/*
 * Caches decoded morph shapes by definition address and ratio, within limits on the shapes and
 * edges held. at() decodes on a miss, while keep() only looks up; both stamp the entry with the
 * current frame, and end_frame() chooses what to drop by that stamp.
 */
#include "player/render/MorphShapes.h"

#include "player/render/IdleEntries.h"

namespace render {

namespace {

std::size_t edge_count(const movie::ShapeGeometry& geometry) {
    std::size_t n = 0;
    for (auto const& layer : geometry.layers)
        n += layer.edges.size();
    return n;
}

} // namespace

const movie::ShapeGeometry* MorphShapes::at(const swf::DefineMorphShape& morph, uint16_t ratio) {
    auto found = m_shapes.find(Key{&morph, ratio});
    if (found != m_shapes.end() &&
        (found->second.id != morph.id || found->second.start_edges != morph.start_edges.size())) {
        // A new morph at an old address: its old flattening goes too, as the
        // new geometry may well take the old one's address.
        drop(found);
        found = m_shapes.end();
    }
    if (found == m_shapes.end()) {
        if (m_shapes.size() >= kMaxShapes)
            return nullptr;
        movie::ShapeGeometry geometry = movie::decode_morph(morph, ratio);
        std::size_t const edges = edge_count(geometry);
        // The edge count is known only after decoding, so a refused shape has been decoded for
        // nothing; m_edges is left as it was.
        if (m_edges + edges > kMaxEdges)
            return nullptr;
        m_edges += edges;
        found = m_shapes
                    .emplace(Key{&morph, ratio}, Entry{std::move(geometry), morph.id,
                                                       morph.start_edges.size(), edges, m_frame})
                    .first;
    }
    found->second.last_used = m_frame;
    return &found->second.geometry;
}

void MorphShapes::drop(std::map<Key, Entry>::iterator entry) {
    // The flattening is looked up by the geometry, so it must be forgotten before the erase
    // destroys that geometry.
    m_flattened.forget(entry->second.geometry);
    m_edges -= entry->second.edges;
    m_shapes.erase(entry);
}

const movie::ShapeGeometry* MorphShapes::keep(const swf::DefineMorphShape& morph, uint16_t ratio) {
    auto found = m_shapes.find(Key{&morph, ratio});
    if (found == m_shapes.end())
        return nullptr;
    found->second.last_used = m_frame;
    return &found->second.geometry;
}

void MorphShapes::end_frame() {
    // The frame number rises only after this, or shapes just drawn would count as idle. One last
    // used in frame 10 goes at the end of frame 51, since 41 > 40.
    drop_idle(m_shapes, m_frame, kIdleFrames, kIdleLimit, [this](auto it) { drop(it); });
    m_flattened.end_frame();
    ++m_frame;
}

} // namespace render
