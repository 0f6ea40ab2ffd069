// A whole game of 100 plates on the embedded movie, played headless and
// without drawing: the title, the prompt, 100 plates left to be missed
// (38 ticks each) and the results. Reports frame ticks per second.
// Without an embedded movie there is nothing to measure: it says so and
// ends successfully.

#include "host/Resources.h"
#include "tools/davizo-headless/Runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>

namespace {

std::shared_ptr<const movie::Movie> load_embedded() {
    auto bytes = host::find_resource("MOVIE");
    if (!bytes)
        return nullptr;
    auto loaded = movie::load_movie_bytes(*bytes);
    if (loaded.is_error()) {
        std::fprintf(stderr, "the embedded movie does not load: %s\n",
                     loaded.error().describe().c_str());
        return nullptr;
    }
    return loaded.release_value();
}

// Title, start button, "100" typed and confirmed: the clicks land inside
// the buttons' resting outlines.
constexpr const char* kStartGame = "tick 75\n"
                                   "click 372.45 319.5\n"
                                   "click 250 140\n"
                                   "text 100\n"
                                   "click 440.85 249.35\n";

void BM_HundredPlateGame(benchmark::State& state, std::shared_ptr<const movie::Movie> movie) {
    uint64_t ticks = 0;
    for (auto _ : state) {
        headless::Runner runner(movie, headless::RunnerOptions{1, {}});
        std::istringstream script(kStartGame);
        std::ostringstream out, err;
        if (runner.run(script, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        stage::Stage& stage = runner.stage();
        const uint64_t start = stage.ticks();
        while (stage.root_instance().frame != 80 && stage.ticks() - start < 100 * 40)
            stage.frame_tick();
        if (stage.root_instance().frame != 80) {
            state.SkipWithError("the game did not reach the results screen");
            return;
        }
        ticks += stage.ticks();
    }
    state.counters["ticks_per_second"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    state.counters["ticks_per_game"] =
        benchmark::Counter(static_cast<double>(ticks) / static_cast<double>(state.iterations()));
}

} // namespace

int main(int argc, char** argv) {
    auto movie = load_embedded();
    if (!movie) {
        std::printf("headless_bench: skipped, this build embeds no movie\n");
        return 0;
    }
    benchmark::RegisterBenchmark("HundredPlateGame", BM_HundredPlateGame, movie)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
