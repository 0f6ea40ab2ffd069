// fuzz_play: loads a movie, then plays it for at most 200 ticks under the
// pointer and key input the rest of the bytes describe (the format is in
// PlayScript.h), drawing each tick's frame as the window does. Four kinds of movie: the game's own,
// one made of the input bytes, the game's with a few bytes changed, and the game's with a script of
// the input's own run on it, so that the fuzzer reaches the player's handling of odd movies, the
// interpreter on odd scripts, and the game's scripts under odd input. Everything the player does
// here must end in a script error at worst: never a crash, a hang, a leak or a read out of bounds.

#include "host/Resources.h"
#include "player/movie/LoadedMovie.h"
#include "player/picture/DrawWork.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/DisplayWalk.h"
#include "player/stage/Stage.h"
#include "swf/Read.h"
#include "tests/fuzz/PlayScript.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using fuzzing::InputCursor;
using fuzzing::PlayOp;

std::span<const uint8_t> game_movie_bytes() {
    auto bytes = host::find_resource("MOVIE");
    return bytes ? *bytes : std::span<const uint8_t>();
}

// Loaded once: the movie is immutable and every run gets a fresh stage.
// The build embeds a movie that loads (its own tests say so); without it
// every run would test nothing.
std::shared_ptr<const movie::Movie> game_movie() {
    static const std::shared_ptr<const movie::Movie> loaded = []() {
        auto result = movie::load_movie_bytes(game_movie_bytes());
        VERIFY(!result.is_error());
        return result.release_value();
    }();
    return loaded;
}

std::shared_ptr<const movie::Movie> choose_movie(InputCursor& in, swf::ActionList& script) {
    switch (static_cast<fuzzing::MovieChoice>(in.u8() % fuzzing::kMovieChoiceCount)) {
    case fuzzing::MovieChoice::Game:
        return game_movie();
    case fuzzing::MovieChoice::Own: {
        std::span<const uint8_t> bytes = in.take(in.u16());
        auto result = movie::load_movie_bytes(bytes);
        return result.is_error() ? nullptr : result.release_value();
    }
    case fuzzing::MovieChoice::Patched: {
        std::span<const uint8_t> original = game_movie_bytes();
        std::vector<uint8_t> bytes(original.begin(), original.end());
        std::size_t count = in.u8() % (fuzzing::kMaxPatches + 1);
        for (std::size_t i = 0; i < count; ++i) {
            uint16_t offset = in.u16();
            uint8_t mask = in.u8();
            if (!bytes.empty())
                bytes[offset % bytes.size()] ^= mask;
        }
        auto result = movie::load_movie_bytes(bytes);
        return result.is_error() ? nullptr : result.release_value();
    }
    case fuzzing::MovieChoice::Script: {
        auto actions = swf::read_actions(in.take(in.u16()));
        if (!actions.is_error())
            script = actions.release_value();
        return game_movie();
    }
    }
    return nullptr;
}

movie::Point read_point(InputCursor& in) {
    double x = fuzzing::decode_coordinate(in.u16(), fuzzing::kMinX, fuzzing::kMaxX);
    double y = fuzzing::decode_coordinate(in.u16(), fuzzing::kMinY, fuzzing::kMaxY);
    return {x, y};
}

// A small view of the stage: every item is weighed and drawn as in the
// window, at a fraction of the pixels (the sanitizers make each costly).
constexpr int kViewWidth = 110;
constexpr int kViewHeight = 80;
// Drawing stops a run as the action budget does: three frames' worth.
const uint64_t kMaxDrawWork = 3 * picture::draw_budget(kViewWidth, kViewHeight);

// What the window does with a frame: draw it (what changed), as each tick
// does, and take the reports; the drawing's work adds to `drawn`.
void draw(stage::Stage& stage, picture::FrameDrawer& drawer, uint64_t& drawn) {
    (void)drawer.draw(stage, kViewWidth, kViewHeight);
    drawn += drawer.work();
    (void)stage.take_errors();
}

// Walks everything the window would draw and touches what a drawer reads,
// so that a dangling character shows here, then draws the whole picture.
void look(stage::Stage& stage, picture::FrameDrawer& drawer, uint64_t& drawn) {
    volatile std::size_t touched = 0;
    stage::walk_display(stage, [&](const stage::DrawItem& item) {
        touched = touched + item.text.size() + (item.character ? item.character->id : 0u);
    });
    (void)drawer.draw(stage, kViewWidth, kViewHeight, picture::Redraw::Always);
    drawn += drawer.work();
    (void)stage.take_errors();
}

void play(stage::Stage& stage, InputCursor& in, const swf::ActionList& script) {
    picture::FrameDrawer drawer(stage.movie());
    uint64_t drawn = 0;
    int ticks = 0;
    while (!in.at_end() && ticks < fuzzing::kMaxTicks && stage.work_done() < fuzzing::kMaxWork &&
           drawn < kMaxDrawWork) {
        switch (static_cast<PlayOp>(in.u8() % fuzzing::kPlayOpCount)) {
        case PlayOp::Tick: {
            int count = in.u8() % 8 + 1;
            for (int i = 0; i < count && ticks < fuzzing::kMaxTicks && drawn < kMaxDrawWork;
                 ++i, ++ticks) {
                stage.frame_tick();
                draw(stage, drawer, drawn);
            }
            break;
        }
        case PlayOp::Move:
            stage.pointer_move(read_point(in));
            break;
        case PlayOp::Press:
            stage.pointer_press();
            break;
        case PlayOp::Release:
            stage.pointer_release();
            break;
        case PlayOp::Click:
            stage.pointer_move(read_point(in));
            stage.pointer_press();
            stage.pointer_release();
            break;
        case PlayOp::Text: {
            std::span<const uint8_t> bytes = in.take(in.u8() % 32);
            stage.type_text(std::string(bytes.begin(), bytes.end()));
            break;
        }
        case PlayOp::Key:
            stage.press_key(static_cast<stage::EditKey>(in.u8() % fuzzing::kEditKeyCount));
            break;
        case PlayOp::Look:
            look(stage, drawer, drawn);
            break;
        case PlayOp::Script:
            if (!script.empty())
                stage.run_script(script, stage.root());
            break;
        }
    }
    look(stage, drawer, drawn);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size > fuzzing::kMaxPlayInput)
        return -1; // not added to the corpus
    InputCursor in(std::span<const uint8_t>(data, size));
    swf::ActionList script;
    std::shared_ptr<const movie::Movie> movie = choose_movie(in, script);
    if (!movie)
        return 0;
    stage::Stage stage(movie, /*seed=*/size);
    play(stage, in, script);
    return 0;
}
