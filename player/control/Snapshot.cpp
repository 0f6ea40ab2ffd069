/*
 * Draws a stage once at a given pixel size, without a window, and writes the picture out as a PNG.
 */
#include "player/control/Snapshot.h"

#include "player/control/FrameDrawer.h"
#include "player/render/PngWriter.h"

namespace control {

base::Status write_picture(stage::Stage& stage, const std::string& png_path, int width,
                           int height) {
    if (width < 1 || height < 1 || width > render::Bitmap::kMaxSide ||
        height > render::Bitmap::kMaxSide)
        return base::Error{"a picture needs a size of 1 to " +
                               std::to_string(render::Bitmap::kMaxSide) + " pixels a side",
                           0};
    FrameDrawer drawer(stage.movie());
    // Redraw::Always asks for the picture whether or not anything changed; the result is ignored
    // because the whole bitmap is written.
    drawer.draw(stage, width, height, Redraw::Always);
    return render::write_png(drawer.picture(), png_path);
}

} // namespace control
