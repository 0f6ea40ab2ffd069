#pragma once

// The "ShowAll" scale mode: the whole stage fits the view at one scale,
// min(W / stage width, H / stage height), centred; what lies beside it
// shows the background colour. The inverse maps the pointer back.

#include "player/movie/ColorTransform.h"
#include "player/movie/Geometry.h"

namespace render {

constexpr double kStageWidth = 550;
constexpr double kStageHeight = 400;

// Stage pixels -> view pixels for a view of width x height.
movie::Matrix show_all(int width, int height, double stage_width = kStageWidth,
                       double stage_height = kStageHeight);

// A pointer position in view pixels -> stage pixels.
movie::Point view_to_stage(movie::Point view, int width, int height,
                           double stage_width = kStageWidth, double stage_height = kStageHeight);

} // namespace render
