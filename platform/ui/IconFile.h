#pragma once

// The Windows icon file (.ico) of an image in the classic 16-colour
// palette: one 32 x 32 entry, 4 bits a pixel with the palette, and the
// 1-bit mask that makes transparent pixels show what lies beneath. The
// resource compiler takes it as the program's "MAINICON".

#include "base/Result.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <vector>

namespace ui {

// An error when a pixel is neither transparent nor one of kClassicPalette,
// or the image is not 32 x 32.
base::Result<std::vector<std::uint8_t>> encode_classic_ico(const Image& image);

} // namespace ui
