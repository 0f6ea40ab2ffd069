#include "tools/davizo-headless/Shot.h"

#include "player/picture/Snapshot.h"

namespace headless {

RenderHook png_renderer() {
    return [](stage::Stage& stage, const std::string& path, int width, int height) {
        return picture::write_picture(stage, path, width, height);
    };
}

} // namespace headless
