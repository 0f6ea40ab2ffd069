/*
 * Plays the movie on a headless runner and copies what is on display at chosen moments.
 * game_scenes drives a single stage straight through, so each scene builds on the state the
 * earlier ones left: ticks to the title frames, scripted input to enter a game, then ticks alone
 * until the root reaches frame 80.
 */
#include "Scenes.h"

#include "host/Resources.h"
#include "tools/davizo-headless/Runner.h"

#include <cstdio>
#include <sstream>

namespace bench {

// Title, start button, "100" typed and confirmed: the clicks land inside
// the buttons' resting outlines.
const char* const kStartGame = "tick 75\n"
                               "click 372.45 319.5\n"
                               "click 250 140\n"
                               "text 100\n"
                               "click 440.85 249.35\n";

std::shared_ptr<const movie::Movie> embedded_movie() {
    auto bytes = host::find_resource("MOVIE");
    if (!bytes) {
        std::fprintf(stderr, "this build embeds no movie\n");
        return nullptr;
    }
    auto loaded = movie::load_movie_bytes(*bytes);
    if (loaded.is_error()) {
        std::fprintf(stderr, "the embedded movie does not load: %s\n",
                     loaded.error().describe().c_str());
        return nullptr;
    }
    return loaded.release_value();
}

namespace {

Scene capture(stage::Stage& stage, std::string name) {
    Scene scene{std::move(name), {}};
    stage::walk_display(stage, [&](const stage::DrawItem& item) {
        // Users of a scene dereference `character` unchecked, so items without one must stay out.
        if (item.character != nullptr)
            scene.items.push_back(item);
    });
    return scene;
}

bool run(headless::Runner& runner, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    if (runner.run(in, out, err) == 0)
        return true;
    std::fprintf(stderr, "the scenes script failed: %s\n", err.str().c_str());
    return false;
}

} // namespace

std::vector<Scene> game_scenes(std::shared_ptr<const movie::Movie> movie) {
    headless::Runner runner(movie, headless::RunnerOptions{1, {}});
    stage::Stage& stage = runner.stage();
    std::vector<Scene> scenes;
    for (int frame : {1, 23, 50, 76}) {
        // The loop also ends when the movie jumps past the frame, which the test after it catches.
        for (int ticks = 0; stage.root_instance().frame < frame && ticks < 200; ++ticks)
            stage.frame_tick();
        if (stage.root_instance().frame != frame)
            return {};
        scenes.push_back(capture(stage, "title_" + std::to_string(frame)));
    }
    // The input of kStartGame is split in two here, so that the prompt can be captured between the
    // halves.
    if (!run(runner, "click 372.45 319.5\ntick 1\n"))
        return {};
    scenes.push_back(capture(stage, "prompt"));
    if (!run(runner, "click 250 140\ntext 100\nclick 440.85 249.35\ntick 20\n"))
        return {};
    scenes.push_back(capture(stage, "play"));
    // A plate left to be missed takes 38 ticks, so 100 need about 3800 and the cap of 4000 leaves
    // some room.
    for (int ticks = 0; stage.root_instance().frame != 80 && ticks < 100 * 40; ++ticks)
        stage.frame_tick();
    if (stage.root_instance().frame != 80)
        return {};
    stage.frame_tick();
    scenes.push_back(capture(stage, "results"));
    return scenes;
}

} // namespace bench
