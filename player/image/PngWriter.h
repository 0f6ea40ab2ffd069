#pragma once

// PNG output of a pixel buffer: 8-bit RGBA, colours un-premultiplied, no
// time or text chunks, fixed compression settings, so the same pixels give
// the same bytes on every run.

#include "base/Result.h"
#include "player/raster/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace image {

base::Result<std::vector<uint8_t>> encode_png(const raster::Bitmap& bitmap);
base::Status write_png(const raster::Bitmap& bitmap, const std::string& path);

} // namespace image
