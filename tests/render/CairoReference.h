#pragma once

// The same geometry drawn by cairo, the reference our rasterizer is held
// against in tests and benchmarks. Only single-region layers are drawn
// faithfully (edges in order as one path, non-zero rule); lines are stroked
// with round caps and joins like ours.

#include "player/movie/ShapeGeometry.h"
#include "player/render/Bitmap.h"
#include "player/render/Transform.h"

#include <memory>

namespace fixtures {

class CairoCanvas {
  public:
    CairoCanvas(int width, int height);
    ~CairoCanvas();
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void clear(swf::Rgba color);
    void draw(const movie::ShapeGeometry& geometry, const render::Matrix& matrix);
    // The pixels as our premultiplied RGBA.
    render::Bitmap bitmap() const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace fixtures
