// The worst frame ticks we can make: each benchmark runs one script that
// loops until the action budget stops it, as one tick of a hostile movie
// would, on a movie of 30001 labelled empty frames with one clip exported
// as "cell1". Every timing here is one whole budget, so the slowest of
// them is the most any tick of any movie costs (the bound: 50 ms on the
// machine the figures in docs/performance.md come from).
//
// Scripts that keep what they make (texts under new names, chains, clips)
// start again on a fresh stage every few runs, so that they are timed while
// they grow, not once the memory budget refuses them; "FreeChain" times
// the one action that drops the longest chain the budget holds.
// "GameMemory" plays a game of 100 plates and reports the most the game's
// scripts ever kept (counter "peak_bytes"), against the memory budget.
//
// "Draw/*" draws one frame whole of the movies that reach work no action
// counts (tests/fuzz/HostileMovies.h) in the window's 400 x 400 pixels, and
// of the game's own screens at every --scale: the counters give the work
// the items weighed against the drawing budget (player/picture/DrawWork.h)
// and the items left out past it, so that the slowest is the most any
// frame's drawing costs. "Tick/*" is a frame tick of each hostile movie
// with the drawing of what it changed, the pointer on the stage.

#include "host/Resources.h"
#include "player/movie/LoadedMovie.h"
#include "player/picture/DrawWork.h"
#include "player/picture/FrameDrawer.h"
#include "player/stage/Stage.h"
#include "swf/Write.h"
#include "tests/fuzz/HostileMovies.h"
#include "tests/fuzz/HostileScripts.h"
#include "tools/davizo-headless/Runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

using swf::ActionCode;
using swf::PushValue;
namespace payload = swf::action_payload;

constexpr int kFrames = 30001;

std::shared_ptr<const movie::Movie> hostile_movie() {
    swf::Movie m;
    m.frame_size = {0, 11000, 0, 8000};
    m.frame_rate = 20 << 8;
    m.frame_count = kFrames;
    swf::DefineSprite clip;
    clip.id = 10;
    clip.frame_count = 1;
    clip.tags = {swf::ShowFrame{}};
    m.tags.emplace_back(clip);
    m.tags.emplace_back(swf::ExportAssets{{{10, "cell1"}}});
    m.tags.emplace_back(swf::DoAction{{swf::Action::simple(ActionCode::Stop)}});
    for (int f = 1; f <= kFrames; ++f) {
        m.tags.emplace_back(swf::FrameLabel{"f" + std::to_string(f)});
        m.tags.emplace_back(swf::ShowFrame{});
    }
    auto loaded = movie::load_movie(m);
    if (loaded.is_error()) {
        std::fprintf(stderr, "hostile_bench: %s\n", loaded.error().reason.c_str());
        return nullptr;
    }
    return loaded.release_value();
}

swf::Action push(std::vector<PushValue> values) {
    return {ActionCode::Push, payload::Push{std::move(values)}};
}
swf::ActionList forever(swf::ActionList body) {
    const auto bytes = static_cast<int16_t>(swf::write_actions(body).size() - 1 + 5);
    body.push_back({ActionCode::Jump, payload::Branch{static_cast<int16_t>(-bytes)}});
    return body;
}

// One run of `script` a benchmark iteration, on a stage made afresh every
// `fresh_every` runs (outside the timing).
void budget_of(benchmark::State& state, std::shared_ptr<const movie::Movie> movie,
               swf::ActionList script, int fresh_every) {
    auto stage = std::make_unique<stage::Stage>(movie, 1);
    int runs = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        if (fresh_every > 0 && runs++ % fresh_every == 0) {
            state.PauseTiming();
            stage = std::make_unique<stage::Stage>(movie, 1);
            state.ResumeTiming();
        }
        stage->run_script(script, stage->root());
        state.PauseTiming();
        peak = std::max(peak, stage->script_memory().used());
        (void)stage->take_errors();
        state.ResumeTiming();
    }
    state.counters["memory_MiB"] = static_cast<double>(peak) / (1 << 20);
}

void free_chain(benchmark::State& state, std::shared_ptr<const movie::Movie> movie,
                swf::ActionList chain) {
    const swf::ActionList drop = {push({PushValue::string("o"), PushValue::int32(0)}),
                                  swf::Action::simple(ActionCode::SetVariable)};
    for (auto _ : state) {
        state.PauseTiming();
        auto stage = std::make_unique<stage::Stage>(movie, 1);
        // Until the memory budget refuses the next object.
        std::size_t before = 0;
        do {
            before = stage->script_memory().objects();
            stage->run_script(chain, stage->root());
        } while (stage->script_memory().objects() > before);
        state.counters["objects"] = static_cast<double>(stage->script_memory().objects());
        state.ResumeTiming();
        stage->run_script(drop, stage->root());
        state.PauseTiming();
        stage.reset();
        state.ResumeTiming();
    }
}

void game_memory(benchmark::State& state, std::shared_ptr<const movie::Movie> movie) {
    for (auto _ : state) {
        headless::Runner runner(movie, headless::RunnerOptions{1, {}});
        std::istringstream script(
            "tick 75\nclick 372.45 319.5\nclick 250 140\ntext 100\n"
            "click 440.85 249.35\nuntil _root._currentframe == 80 max 20000\n");
        std::ostringstream out, err;
        if (runner.run(script, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        state.counters["peak_bytes"] = static_cast<double>(runner.stage().script_memory().peak());
        state.counters["budget_bytes"] =
            static_cast<double>(runner.stage().script_memory().limit());
    }
}

// One frame drawn whole into a view of `width` x `height`, a benchmark
// iteration, on `stage` as `setup` left it: the drawing budget's figures
// as counters (the work the items weighed, the budget, the items left out).
void draw_of(benchmark::State& state, std::shared_ptr<const movie::Movie> movie, std::string setup,
             int width, int height) {
    headless::Runner runner(movie, headless::RunnerOptions{1, {}});
    std::istringstream script(setup);
    std::ostringstream out, err;
    if (runner.run(script, out, err) != 0) {
        state.SkipWithError(err.str().c_str());
        return;
    }
    (void)runner.stage().take_errors();
    picture::FrameDrawer drawer(*movie);
    for (auto _ : state)
        (void)drawer.draw(runner.stage(), width, height, picture::Redraw::Always);
    state.counters["work_M"] = static_cast<double>(drawer.work()) / 1e6;
    state.counters["budget_M"] = static_cast<double>(picture::draw_budget(width, height)) / 1e6;
    state.counters["items_cut"] = static_cast<double>(drawer.items_cut());
}

// One frame tick and the drawing of what it changed, a benchmark
// iteration, the pointer at `pointer`: what a window playing the movie
// spends on a frame. Counters: the action budget and the drawing's work.
void tick_of(benchmark::State& state, std::shared_ptr<const movie::Movie> movie,
             movie::Point pointer) {
    stage::Stage stage(movie, 1);
    picture::FrameDrawer drawer(*movie);
    stage.pointer_move(pointer);
    uint64_t before = stage.work_done(), ticks = 0, drawn = 0;
    for (auto _ : state) {
        stage.frame_tick();
        (void)drawer.draw(stage, 400, 400);
        drawn += drawer.work();
        ++ticks;
        state.PauseTiming();
        (void)stage.take_errors();
        state.ResumeTiming();
    }
    state.counters["actions_per_tick_k"] =
        static_cast<double>(stage.work_done() - before) / 1e3 / static_cast<double>(ticks);
    state.counters["draw_work_M"] = static_cast<double>(drawn) / 1e6 / static_cast<double>(ticks);
}

} // namespace

int main(int argc, char** argv) {
    std::shared_ptr<const movie::Movie> movie = hostile_movie();
    if (!movie)
        return 1;
    benchmark::RegisterBenchmark("Budget/plain-jumps", budget_of, movie,
                                 forever({swf::Action::simple(ActionCode::Play)}), 0)
        ->Unit(benchmark::kMillisecond);
    swf::ActionList new_names = {push({PushValue::string("n"), PushValue::int32(0)}),
                                 swf::Action::simple(ActionCode::SetVariable)};
    swf::ActionList body = {push({PushValue::string("n"), PushValue::string("n")}),
                            swf::Action::simple(ActionCode::GetVariable),
                            swf::Action::simple(ActionCode::Increment),
                            swf::Action::simple(ActionCode::SetVariable),
                            push({PushValue::string("n")}),
                            swf::Action::simple(ActionCode::GetVariable),
                            push({PushValue::int32(1)}),
                            swf::Action::simple(ActionCode::SetVariable)};
    swf::ActionList looped = forever(body);
    new_names.insert(new_names.end(), looped.begin(), looped.end());
    benchmark::RegisterBenchmark("Budget/new-short-variables", budget_of, movie, new_names, 1)
        ->Unit(benchmark::kMillisecond);
    swf::ActionList chain;
    for (auto& [name, script] : fuzzing::hostile_scripts(kFrames)) {
        const bool keeps =
            name == "hostile-store-texts" || name == "hostile-chain" || name == "hostile-attach";
        if (name == "hostile-chain")
            chain = script;
        benchmark::RegisterBenchmark(("Budget/" + name.substr(8)).c_str(), budget_of, movie, script,
                                     keeps ? 3 : 0)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("FreeChain", free_chain, movie, chain)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // The movies that reach work no action counts, each frame drawn in the
    // window's 400 x 400 pixels, and a tick of each with its drawing.
    for (auto& [name, built] : fuzzing::hostile_movies()) {
        auto loaded = movie::load_movie(built);
        if (loaded.is_error()) {
            std::fprintf(stderr, "hostile_bench: %s: %s\n", name.c_str(),
                         loaded.error().reason.c_str());
            return 1;
        }
        std::shared_ptr<const movie::Movie> hostile = loaded.release_value();
        benchmark::RegisterBenchmark(("Draw/" + name.substr(8)).c_str(), draw_of, hostile,
                                     std::string("tick 2\n"), 400, 400)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Tick/" + name.substr(8)).c_str(), tick_of, hostile,
                                     movie::Point{20, 20})
            ->Unit(benchmark::kMillisecond);
    }
    if (auto bytes = host::find_resource("MOVIE")) {
        auto game = movie::load_movie_bytes(*bytes);
        if (!game.is_error()) {
            std::shared_ptr<const movie::Movie> own(game.release_value());
            benchmark::RegisterBenchmark("GameMemory", game_memory, own)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            // The game's own screens at every scale the window allows (its
            // 398 px a side times 1 to 8): far inside the drawing budget.
            const struct {
                const char* name;
                const char* setup;
            } screens[] = {
                {"title", "tick 40\n"},
                {"start", "tick 75\n"},
                {"prompt", "tick 75\nclick 372.45 319.5\nclick 250 140\ntext 100\n"},
                {"play", "tick 75\nclick 372.45 319.5\nclick 250 140\ntext 100\n"
                         "click 440.85 249.35\ntick 12\n"},
            };
            for (const auto& screen : screens)
                for (int scale : {1, 2, 4, 8})
                    benchmark::RegisterBenchmark(
                        (std::string("Draw/game-") + screen.name + "-x" + std::to_string(scale))
                            .c_str(),
                        draw_of, own, std::string(screen.setup), 398 * scale, 398 * scale)
                        ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
