/*
 * Computes the matrix that fits the stage into a view and inverts that same matrix for pointer
 * positions, so both directions agree.
 */
#include "player/render/ShowAll.h"

#include <algorithm>

namespace render {

movie::Matrix show_all(int width, int height, double stage_width, double stage_height) {
    // Written as !(x > 0) so that a NaN size is refused too.
    if (!(stage_width > 0) || !(stage_height > 0) || width <= 0 || height <= 0)
        return movie::Matrix::scale(0, 0);
    // A 1100 x 1000 view of a 550 x 400 stage gives min(2, 2.5) = 2 and offsets 0 and 100.
    double const scale = std::min(width / stage_width, height / stage_height);
    return {
        scale, 0, 0, scale, (width - stage_width * scale) / 2, (height - stage_height * scale) / 2};
}

movie::Point view_to_stage(movie::Point view, int width, int height, double stage_width,
                           double stage_height) {
    movie::Matrix const forward = show_all(width, height, stage_width, stage_height);
    auto const inverse = forward.inverse();
    if (!inverse)
        return {0, 0};
    return inverse->apply(view);
}

} // namespace render
