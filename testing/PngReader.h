#pragma once

// Reads a PNG written by image::encode_png (or any 8-bit grey, RGB or RGBA
// PNG) back into a premultiplied buffer: for golden-image comparisons.

#include "base/Result.h"
#include "player/raster/Bitmap.h"

#include <cstdint>
#include <string>
#include <vector>

namespace support {

base::Result<raster::Bitmap> decode_png(const std::vector<uint8_t>& bytes);
base::Result<raster::Bitmap> read_png(const std::string& path);

} // namespace support
