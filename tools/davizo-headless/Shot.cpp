#include "tools/davizo-headless/Shot.h"

#include "player/picture/Snapshot.h"

#include <memory>

namespace headless {

RenderHook png_renderer() {
    // One set of pictures for the runner's whole run (the hook is copied
    // with the options, so they share it); made at the first shot, for the
    // movie the stage plays.
    auto snapshots = std::make_shared<std::unique_ptr<picture::Snapshots>>();
    return [snapshots](stage::Stage& stage, const std::string& path, int width, int height) {
        if (!*snapshots)
            *snapshots = std::make_unique<picture::Snapshots>(stage.movie());
        return (*snapshots)->write(stage, path, width, height);
    };
}

} // namespace headless
