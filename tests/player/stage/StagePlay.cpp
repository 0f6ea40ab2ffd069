/*
 * Builds the stage the tests play on and reads results back as plain strings, numbers and ids.
 * Each fixture passes through the movie loader first, so one the loader refuses is reported as a
 * test failure. The reading helpers then work on that started stage.
 */
#include "StagePlay.h"

#include "player/avm/Convert.h"

#include <gtest/gtest.h>

namespace fixture {

std::unique_ptr<stage::Stage> start(const MovieBuilder& builder, uint64_t seed) {
    auto loaded = movie::load_movie(builder.build());
    if (loaded.is_error()) {
        ADD_FAILURE() << loaded.error().reason;
        // The failure above is not fatal, so a movie of one empty frame stands in and the caller
        // still gets a stage.
        MovieBuilder empty;
        empty.frames = {{}};
        loaded = movie::load_movie(empty.build());
    }
    return std::make_unique<stage::Stage>(loaded.release_value(), seed);
}

std::string text(stage::Stage& stage, std::string_view path) {
    return avm::display_text(stage.read(path));
}
double number(stage::Stage& stage, std::string_view path) {
    return avm::to_number(stage.read(path));
}

uint32_t id_of(stage::Stage& stage, std::string_view path) {
    const stage::Instance* i = stage.find(path);
    return i ? i->id : 0;
}

std::vector<uint16_t> drawn(stage::Stage& stage) {
    std::vector<uint16_t> ids;
    stage::walk_display(stage,
                        [&](const stage::DrawItem& item) { ids.push_back(item.character->id); });
    return ids;
}

std::vector<std::string> errors(stage::Stage& stage) {
    std::vector<std::string> out;
    for (const auto& e : stage.take_errors())
        out.push_back(e.where + ": " + e.reason);
    return out;
}

} // namespace fixture
