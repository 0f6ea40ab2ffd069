#pragma once

// The work a screen asks of any rasterizer, counted from its geometry: the
// edge-row crossings (each flattened edge, stroke outlines included, once
// for every pixel row it crosses) and the composited pixels (those each
// item changes, drawn alone, and the background's whole frame). A
// rasterizer whose cost follows the work takes about a * crossings + b *
// pixels; frames_bench fits that to each side's timings.

#include "player/movie/ShapeGeometry.h"
#include "player/render/DrawList.h"
#include "player/render/StaticText.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Work {
    double crossings = 0;
    double pixels = 0;
};

// `items` placed for a `size` x `size` target; `shapes` per item as
// frames_bench's Prepared keeps them (null for a static text).
Work count_work(const std::vector<render::DrawItem>& items,
                const std::vector<const movie::ShapeGeometry*>& shapes,
                const render::GlyphSource& glyphs, int size);

// Least squares of time = a * crossings + b * pixels + c over the points,
// and how far each point is from it (|fit - time| / time).
struct Fit {
    double a = 0, b = 0, c = 0;
    std::vector<double> misfit;
};
Fit fit_work(const std::vector<Work>& work, const std::vector<double>& times);

} // namespace bench
