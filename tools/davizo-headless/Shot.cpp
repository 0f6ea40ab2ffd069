#include "tools/davizo-headless/Shot.h"

#include "player/control/FrameDrawer.h"
#include "player/render/PngWriter.h"

#include <optional>

namespace headless {

RenderHook png_renderer() {
    // One drawer for the run: it keeps the loaded fonts between shots.
    auto drawer = std::make_shared<std::optional<control::FrameDrawer>>();
    return [drawer](stage::Stage& stage, const std::string& path, int width,
                    int height) -> base::Status {
        if (!*drawer)
            drawer->emplace(stage.movie());
        auto bitmap = (*drawer)->draw(stage, width, height, control::Redraw::Always);
        if (!bitmap)
            return base::Error{"nothing was drawn", 0};
        return render::write_png(*bitmap, path);
    };
}

} // namespace headless
