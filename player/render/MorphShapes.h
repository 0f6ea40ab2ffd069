#pragma once

// Morph shapes decoded at the ratios drawn lately. A morph that loops (the
// start button's arrow runs through its ratios and back every second) comes
// back to the same ratios a few frames later; keeping them a while, with
// their flattening, spares decoding, flattening and stroking them anew
// every tick.

#include "player/movie/ShapeGeometry.h"
#include "player/render/FlatShape.h"
#include "swf/Tags.h"

#include <cstdint>
#include <map>
#include <utility>

namespace render {

class MorphShapes {
  public:
    // Long enough for a loop of two seconds at 20 frames a second.
    static constexpr unsigned kIdleFrames = 40;
    // Idle shapes kept at most, whatever a movie shows at once.
    static constexpr std::size_t kIdleLimit = 64;
    // What is kept at most, shapes drawn in this frame included: a movie
    // showing many large morphs at many ratios gets the rest decoded one
    // at a time, as if nothing were kept.
    static constexpr std::size_t kMaxShapes = 256;
    static constexpr std::size_t kMaxEdges = std::size_t{1} << 18;

    // The morph decoded at `ratio`, the same object until it is dropped;
    // null when keeping it would pass kMaxShapes or kMaxEdges (the caller
    // decodes it itself).
    const movie::ShapeGeometry* at(const swf::DefineMorphShape& morph, uint16_t ratio);
    // The shape kept for `morph` at `ratio`, counted as used in this frame,
    // or null when none is kept.
    const movie::ShapeGeometry* keep(const swf::DefineMorphShape& morph, uint16_t ratio);
    // Their flattening, kept as long as they are.
    FlattenCache& flattened() { return m_flattened; }
    // Ends a frame: drops the shapes idle past kIdleFrames, then the oldest
    // idle ones past kIdleLimit, with their flattening.
    void end_frame();
    std::size_t size() const { return m_shapes.size(); }

  private:
    using Key = std::pair<const swf::DefineMorphShape*, uint16_t>;
    struct Entry {
        movie::ShapeGeometry geometry;
        // A cheap check that the address still means the same morph.
        uint16_t id = 0;
        std::size_t start_edges = 0;
        std::size_t edges = 0; // of `geometry`, all layers
        uint64_t last_used = 0;
    };
    void drop(std::map<Key, Entry>::iterator entry);
    std::map<Key, Entry> m_shapes; // nodes stay put: the geometries' addresses hold
    std::size_t m_edges = 0;       // of every shape kept
    FlattenCache m_flattened{kIdleFrames, kIdleLimit};
    uint64_t m_frame = 0;
};

} // namespace render
