#include "player/picture/Snapshot.h"

#include "player/image/PngWriter.h"

namespace picture {

base::Status Snapshots::write(stage::Stage& stage, const std::string& png_path, int width,
                              int height) {
    if (width < 1 || height < 1 || width > raster::Bitmap::kMaxSide ||
        height > raster::Bitmap::kMaxSide)
        return base::Error{"a picture needs a size of 1 to " +
                               std::to_string(raster::Bitmap::kMaxSide) + " pixels a side",
                           0};
    // Each picture is drawn whole, so that it does not depend on the ones
    // before it; a whole redraw is a small part of a picture's cost next
    // to its PNG encoding.
    m_drawer.draw(stage, width, height, Redraw::Always);
    return image::write_png(m_drawer.picture(), png_path);
}

base::Status write_picture(stage::Stage& stage, const std::string& png_path, int width,
                           int height) {
    Snapshots snapshots(stage.movie());
    return snapshots.write(stage, png_path, width, height);
}

} // namespace picture
