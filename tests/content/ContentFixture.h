#pragma once

// The movie as the player gets it: built, written and read back through
// swf/, once per test binary; and a check of the format's edge model that
// every shape and glyph must pass.

#include "content/Movie.h"
#include "swf/Read.h"
#include "swf/Write.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace content_test {

inline const swf::Movie& read_back_movie() {
    static const swf::Movie movie = [] {
        auto built = content::build_movie();
        if (built.is_error()) {
            ADD_FAILURE() << "build: " << built.error().reason;
            return swf::Movie{};
        }
        const std::vector<uint8_t> bytes = swf::write_movie(built.value());
        auto read = swf::read_movie(bytes);
        if (read.is_error()) {
            ADD_FAILURE() << "read back: " << read.error().describe();
            return swf::Movie{};
        }
        return read.release_value();
    }();
    return movie;
}

template <typename T> const T* find_tag(uint16_t id) {
    for (const swf::Tag& t : read_back_movie().tags)
        if (auto* body = std::get_if<T>(&t.body)) {
            if constexpr (std::is_same_v<T, swf::DefineFontInfo2>) {
                if (body->font_id == id)
                    return body;
            } else if (body->id == id) {
                return body;
            }
        }
    return nullptr;
}

// Every region must be closed: walking the edges, each fill (per style
// set) leaves every point as often as it arrives there, counting an edge
// forwards for its fill0 and backwards for its fill1. A border shared by
// two regions counts for both. Returns the first fault, or "".
inline std::string open_region(const std::vector<swf::ShapeRecord>& records) {
    using Vertex = std::pair<int32_t, int32_t>;
    std::map<std::tuple<int, uint32_t, Vertex>, int> balance;
    int layer = 0;
    uint32_t fill0 = 0, fill1 = 0;
    int32_t x = 0, y = 0;
    auto count = [&](Vertex from, Vertex to) {
        if (fill0) {
            --balance[{layer, fill0, from}];
            ++balance[{layer, fill0, to}];
        }
        if (fill1) {
            ++balance[{layer, fill1, from}];
            --balance[{layer, fill1, to}];
        }
    };
    for (const swf::ShapeRecord& r : records) {
        if (auto* c = std::get_if<swf::StyleChange>(&r)) {
            if (c->new_styles) {
                ++layer;
                fill0 = fill1 = 0;
            }
            if (c->move_to)
                x = c->move_to->x, y = c->move_to->y;
            if (c->fill_style0)
                fill0 = *c->fill_style0;
            if (c->fill_style1)
                fill1 = *c->fill_style1;
        } else if (auto* s = std::get_if<swf::StraightEdge>(&r)) {
            count({x, y}, {x + s->dx, y + s->dy});
            x += s->dx, y += s->dy;
        } else if (auto* q = std::get_if<swf::CurvedEdge>(&r)) {
            const int32_t ex = x + q->control_dx + q->anchor_dx,
                          ey = y + q->control_dy + q->anchor_dy;
            count({x, y}, {ex, ey});
            x = ex, y = ey;
        }
    }
    for (const auto& [key, b] : balance)
        if (b != 0) {
            const auto& [l, fill, v] = key;
            return "fill " + std::to_string(fill) + " of style set " + std::to_string(l) +
                   " is open at (" + std::to_string(v.first) + ", " + std::to_string(v.second) +
                   ") twips";
        }
    return "";
}

} // namespace content_test
