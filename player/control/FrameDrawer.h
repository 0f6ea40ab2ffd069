#pragma once

// Draws what the player shows: the stage's display list walked into the
// renderer's draw items under the "ShowAll" mapping, at device resolution.
// It also tells whether a new picture is needed at all: the walk is cheap
// next to rasterizing, so each request walks the display list, condenses
// what would be drawn into a fingerprint and draws only when that, or the
// picture's size, changed since the last picture.

#include "player/control/MovieGlyphs.h"
#include "player/render/DrawList.h"
#include "player/stage/Stage.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace control {

enum class Redraw : uint8_t { IfChanged, Always };

class FrameDrawer {
  public:
    explicit FrameDrawer(const movie::Movie& movie);

    // The picture of `stage` in a view of `width` x `height` device
    // pixels (a HiDPI view has more of them than logical pixels, and the
    // stage is fitted to them, so it stays crisp); nothing when
    // Redraw::IfChanged and nothing changed since the last picture.
    std::optional<render::Bitmap> draw(stage::Stage& stage, int width, int height,
                                       Redraw redraw = Redraw::IfChanged);

  private:
    MovieGlyphs m_glyphs;
    render::Renderer m_renderer;
    std::optional<uint64_t> m_last_fingerprint;
};

} // namespace control
