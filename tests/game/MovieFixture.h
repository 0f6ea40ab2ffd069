#pragma once

// The built movie, once per test binary, and small ways to look into it.

#include "content/Movie.h"

#include <gtest/gtest.h>

#include <vector>

namespace davizo_test {

inline const swf::Movie& built_movie() {
    static const swf::Movie movie = [] {
        auto m = content::build_movie();
        if (m.is_error()) {
            ADD_FAILURE() << m.error().reason;
            return swf::Movie{};
        }
        return m.release_value();
    }();
    return movie;
}

// The control tags of one frame (1-based) of a tag list.
inline std::vector<const swf::Tag*> frame_tags(const std::vector<swf::Tag>& tags, int frame) {
    std::vector<const swf::Tag*> out;
    int current = 1;
    for (const swf::Tag& t : tags) {
        if (std::holds_alternative<swf::ShowFrame>(t.body)) {
            if (current == frame)
                return out;
            ++current;
            out.clear();
            continue;
        }
        if (current == frame)
            out.push_back(&t);
    }
    return out;
}

template <typename T> const T* find_definition(const swf::Movie& movie, uint16_t id) {
    for (const swf::Tag& t : movie.tags)
        if (auto* body = std::get_if<T>(&t.body); body && body->id == id)
            return body;
    return nullptr;
}

} // namespace davizo_test
