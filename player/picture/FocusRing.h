#pragma once

// The ring around the object that has the keyboard focus, painted over the
// picture: a band outside the object's box, blue between two white lines
// where it is thick enough (so that it shows on dark, too), as thick as the picture is
// large (2 px in the 400 px control). It is an entry of the changed area
// of its own, so that it comes and goes and follows the focus like any
// item, and is painted after the items in every box drawn.

#include "player/movie/Geometry.h"
#include "player/picture/ChangedArea.h"
#include "player/raster/Bitmap.h"

#include <optional>

namespace picture {

struct FocusRing {
    raster::PixelBox inside; // the ring's inner edge, in device pixels
    int width = 0;           // device pixels

    raster::PixelBox outside() const {
        return {inside.xmin - width, inside.ymin - width, inside.xmax + width, inside.ymax + width};
    }
    // As an entry of the changed area.
    ShownItem shown(raster::PixelBox picture) const;
};

// The ring around `box` (stage pixels) under `view` (stage to device
// pixels), nothing when there is no box or it lies beyond all reason.
std::optional<FocusRing> focus_ring(const std::optional<movie::Bounds>& box,
                                    const movie::Matrix& view);

// Paints the part of `ring` inside `clip` into `picture`.
void paint_focus_ring(const FocusRing& ring, raster::Bitmap& picture, raster::PixelBox clip);

} // namespace picture
