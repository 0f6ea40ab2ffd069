#pragma once

// What the player would show, written as a PNG: for the headless runner's
// "shot" command and anyone reproducing a picture without a window.

#include "base/Result.h"
#include "player/stage/Stage.h"

#include <string>

namespace picture {

// The stage under "ShowAll" in a view of `width` x `height` pixels.
base::Status write_picture(stage::Stage& stage, const std::string& png_path, int width, int height);

} // namespace picture
