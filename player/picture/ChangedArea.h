#pragma once

// What part of a picture must be drawn again when the display list moved
// on: every item is condensed into a fingerprint of everything that decides
// how it looks, with the device box it can paint. Items found with the same
// fingerprint in the same relative order before and after look the same,
// so a pixel that no other item's old or new box reaches is unchanged.
//
//   before:  A B C D          after:  A C' D E
//   changed: C's box, C''s box, B's box, E's box

#include "player/raster/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace picture {

struct ShownItem {
    uint64_t print = 0;
    raster::PixelBox box; // what the item can paint, in device pixels
};

// At most this many boxes come back; more are joined into one.
constexpr std::size_t kMaxChangedBoxes = 6;

// The boxes to draw again, none overlapping another; empty when the two
// lists look the same.
std::vector<raster::PixelBox> changed_area(std::span<const ShownItem> before,
                                           std::span<const ShownItem> after);

} // namespace picture
