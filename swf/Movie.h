#pragma once

// A whole movie: the header fields and the top-level tags (End implied).

#include "swf/Geometry.h"
#include "swf/Tags.h"

#include <cstdint>
#include <vector>

namespace swf {

struct Movie {
    uint8_t version = 6;
    Rect frame_size;         // twips
    uint16_t frame_rate = 0; // 8.8 fixed point: 20 fps is 0x1400
    uint16_t frame_count = 0;
    std::vector<Tag> tags;
    bool operator==(const Movie&) const = default;
};

} // namespace swf
