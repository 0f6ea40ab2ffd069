#include "player/picture/Snapshot.h"

#include "player/picture/FrameDrawer.h"
#include "player/render/PngWriter.h"

namespace picture {

base::Status write_picture(stage::Stage& stage, const std::string& png_path, int width,
                           int height) {
    if (width < 1 || height < 1 || width > render::Bitmap::kMaxSide ||
        height > render::Bitmap::kMaxSide)
        return base::Error{"a picture needs a size of 1 to " +
                               std::to_string(render::Bitmap::kMaxSide) + " pixels a side",
                           0};
    FrameDrawer drawer(stage.movie());
    drawer.draw(stage, width, height, Redraw::Always);
    return render::write_png(drawer.picture(), png_path);
}

} // namespace picture
