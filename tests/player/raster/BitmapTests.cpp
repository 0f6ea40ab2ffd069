// Runs of one pixel value (Bitmap.h: fill_pixels): short runs stored four
// pixels at a time and long ones by the string store cover exactly the
// run, at any start and length, and nothing beside it.

#include "player/raster/Bitmap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace raster;

TEST(RenderBitmap, ARunOfOnePixelCoversExactlyItsPixelsAtAnyLength) {
    Pixel const before{1, 2, 3, 4}, value{200, 100, 50, 255};
    for (int start : {0, 1, 3}) {
        for (int length : {0, 1, 3, 4, 5, 511, 512, 513, 2049}) {
            std::vector<Pixel> row(static_cast<std::size_t>(start + length + 5), before);
            fill_pixels(row.data() + start, row.data() + start + length, value);
            for (int x = 0; x < static_cast<int>(row.size()); ++x) {
                bool const inside = x >= start && x < start + length;
                ASSERT_EQ(row[static_cast<std::size_t>(x)], inside ? value : before)
                    << "start " << start << " length " << length << " at " << x;
            }
        }
    }
}

} // namespace
