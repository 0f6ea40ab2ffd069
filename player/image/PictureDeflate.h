#pragma once

// A zlib stream (RFC 1950 around RFC 1951) made for filtered picture rows:
// the only matches it looks for are a run of the byte before and the same
// bytes one row up, the two that flat colour and repeated rows give, coded
// with the format's fixed Huffman codes. A picture of the game packs to
// somewhat more than a general compressor's fastest level gives, in a small
// fraction of its time.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace image {

// `data` is rows of `row_bytes` bytes each (the last may be short); any
// bytes are valid input.
std::vector<uint8_t> deflate_picture_rows(std::span<const uint8_t> data, std::size_t row_bytes);

} // namespace image
