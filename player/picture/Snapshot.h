#pragma once

// What the player would show, written as a PNG: for the headless runner's
// "shot" command and anyone reproducing a picture without a window.

#include "base/Result.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/Stage.h"

#include <string>

namespace picture {

// Pictures of one movie's stage, one after another. The drawer and with it
// the system fonts are set up once: fontconfig reads and parses its whole
// configuration when a font library starts, which cost more than drawing
// and encoding a picture together.
class Snapshots {
  public:
    explicit Snapshots(const movie::Movie& movie) : m_drawer(movie) {}

    // The stage under "ShowAll" in a view of `width` x `height` pixels.
    base::Status write(stage::Stage& stage, const std::string& png_path, int width, int height);

  private:
    FrameDrawer m_drawer;
};

// One picture by itself (a Snapshots used once).
base::Status write_picture(stage::Stage& stage, const std::string& png_path, int width, int height);

} // namespace picture
