#pragma once

// Writing images without an image library: raw RGBA bytes (what the desktop
// icon is converted from) and PAM, the netpbm format that carries alpha,
// for dumping presented frames.

#include "base/Result.h"
#include "platform/ui/Image.h"

#include <string>

namespace ui {

// Exactly width * height * 4 bytes, rows top first, R G B A.
base::Status write_raw_rgba(const Image& image, const std::string& path);

// "P7" header with WIDTH, HEIGHT, DEPTH 4, MAXVAL 255, TUPLTYPE RGB_ALPHA, then the raw bytes.
base::Status write_pam(const Image& image, const std::string& path);

} // namespace ui
