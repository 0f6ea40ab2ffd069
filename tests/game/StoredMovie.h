#pragma once

// The movie as the build wrote it (build/movie/davizo.swf), read back
// through swf/, and its frames: what the layout tests check the stored
// records against.

#include "swf/Read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace davizo_test {

inline const std::vector<uint8_t>& stored_bytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream in(std::filesystem::path(DAVIZO_BUILD_DIR) / "movie" / "davizo.swf",
                         std::ios::binary);
        return std::vector<uint8_t>{std::istreambuf_iterator<char>(in), {}};
    }();
    return bytes;
}

inline const swf::Movie& stored_movie() {
    static const swf::Movie movie = [] {
        auto read = swf::read_movie(stored_bytes());
        if (read.is_error()) {
            ADD_FAILURE() << "davizo.swf does not read back: " << read.error().describe();
            return swf::Movie{};
        }
        return read.release_value();
    }();
    return movie;
}

// Each frame's control tags (1-based: element 0 stays empty... see below),
// in stored order: element k holds frame k + 1's tags.
inline std::vector<std::vector<const swf::Tag*>> frames_of(const std::vector<swf::Tag>& tags) {
    std::vector<std::vector<const swf::Tag*>> frames(1);
    for (const swf::Tag& t : tags) {
        if (std::holds_alternative<swf::ShowFrame>(t.body))
            frames.emplace_back();
        else
            frames.back().push_back(&t);
    }
    return frames;
}

} // namespace davizo_test
