#pragma once

// Writing a movie to bytes. The writer chooses the smallest bit widths and
// short tag headers where allowed, so anything it wrote reads back to an
// equal Movie and writes again to the same bytes.

#include "swf/Action.h"
#include "swf/Movie.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace swf {

std::vector<uint8_t> write_movie(const Movie& movie);

// The action list followed by ActionEndFlag.
std::vector<uint8_t> write_actions(const ActionList& actions);

// Bytes one action takes when written: 1 for codes below 0x80, otherwise
// 3 + payload length. Branch offsets are computed from these.
std::size_t encoded_size(const Action& action);

} // namespace swf
