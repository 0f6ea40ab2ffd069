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

#include "host/Resources.h"
#include "player/movie/LoadedMovie.h"
#include "player/stage/Stage.h"
#include "swf/Write.h"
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
    if (auto bytes = host::find_resource("MOVIE")) {
        auto game = movie::load_movie_bytes(*bytes);
        if (!game.is_error())
            benchmark::RegisterBenchmark("GameMemory", game_memory,
                                         std::shared_ptr<const movie::Movie>(game.release_value()))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
