// Frame ticks and what they cost to draw, at 400 x 400 and at 800 x 800.
// "Playing": a game of 100 plates; each tick the pointer moves (the
// crosshair follows it), the timelines and scripts advance one frame
// (stage::Stage::frame_tick) and the frame drawer draws what changed. When
// the game reaches its results it is started again outside the timing.
// "StartScreen": the start screen, where only the start button's arrow
// moves. "Resting": a picture asked for an unchanged stage (the prompt),
// what a screen at rest costs per tick besides its scripts.
// "drawn" is the share of ticks that drew, "redrawn" the share of the
// picture's pixels drawn again per tick. Run with
// --benchmark_repetitions=N for the median.

#include "host/Resources.h"
#include "player/control/FrameDrawer.h"
#include "tools/davizo-headless/Runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kStartGame = "tick 75\n"
                                   "click 372.45 319.5\n"
                                   "click 250 140\n"
                                   "text 100\n"
                                   "click 440.85 249.35\n";

constexpr int kResults = 80; // the main timeline's frame of the results screen

std::unique_ptr<headless::Runner> started_game(std::shared_ptr<const movie::Movie> movie)
{
    auto runner = std::make_unique<headless::Runner>(movie, headless::RunnerOptions{1, {}});
    std::istringstream script(kStartGame);
    std::ostringstream out, err;
    if (runner->run(script, out, err) != 0)
        return nullptr;
    return runner;
}

void playing(benchmark::State& state, std::shared_ptr<const movie::Movie> movie)
{
    int const size = static_cast<int>(state.range(0));
    auto runner = started_game(movie);
    if (!runner) {
        state.SkipWithError("the game did not start");
        return;
    }
    control::FrameDrawer drawer(*movie);
    uint64_t drawn = 0;
    double redrawn = 0; // share of the picture's pixels drawn again
    int step = 0;
    for (auto _ : state) {
        stage::Stage& stage = runner->stage();
        // Across the sky and back, as a player's aim wanders.
        ++step;
        stage.pointer_move(stage::Point{60.0 + (step * 7) % 430, 40.0 + (step * 3) % 300});
        stage.frame_tick();
        auto const boxes = drawer.draw(stage, size, size);
        drawn += boxes.empty() ? 0 : 1;
        for (const render::PixelBox& box : boxes)
            redrawn += static_cast<double>(box.area()) / (static_cast<double>(size) * size);
        if (stage.root_instance().frame == kResults) {
            state.PauseTiming();
            runner = started_game(movie);
            state.ResumeTiming();
        }
    }
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}

void resting(benchmark::State& state, std::shared_ptr<const movie::Movie> movie)
{
    int const size = static_cast<int>(state.range(0));
    headless::Runner runner(movie, headless::RunnerOptions{1, {}});
    std::istringstream script("tick 75\nclick 372.45 319.5\ntick 30\n");
    std::ostringstream out, err;
    if (runner.run(script, out, err) != 0) {
        state.SkipWithError("the prompt did not show");
        return;
    }
    stage::Stage& stage = runner.stage();
    control::FrameDrawer drawer(*movie);
    drawer.draw(stage, size, size);
    uint64_t drawn = 0;
    for (auto _ : state)
        drawn += drawer.draw(stage, size, size).empty() ? 0 : 1;
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}

// The start screen, where only the start button's arrow moves: a tick and
// the redraw of what it moved.
void start_screen(benchmark::State& state, std::shared_ptr<const movie::Movie> movie)
{
    int const size = static_cast<int>(state.range(0));
    headless::Runner runner(movie, headless::RunnerOptions{1, {}});
    std::istringstream script("tick 80\n");
    std::ostringstream out, err;
    if (runner.run(script, out, err) != 0) {
        state.SkipWithError("the start screen did not show");
        return;
    }
    stage::Stage& stage = runner.stage();
    control::FrameDrawer drawer(*movie);
    drawer.draw(stage, size, size);
    uint64_t drawn = 0;
    double redrawn = 0;
    for (auto _ : state) {
        stage.frame_tick();
        auto const boxes = drawer.draw(stage, size, size);
        drawn += boxes.empty() ? 0 : 1;
        for (const render::PixelBox& box : boxes)
            redrawn += static_cast<double>(box.area()) / (static_cast<double>(size) * size);
    }
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["redrawn"] = benchmark::Counter(redrawn, benchmark::Counter::kAvgIterations);
}

} // namespace

int main(int argc, char** argv)
{
    auto bytes = host::find_resource("MOVIE");
    if (!bytes) {
        std::printf("tick_bench: skipped, this build embeds no movie\n");
        return 0;
    }
    auto loaded = movie::load_movie_bytes(*bytes);
    if (loaded.is_error()) {
        std::fprintf(stderr, "the embedded movie does not load: %s\n", loaded.error().describe().c_str());
        return 1;
    }
    std::shared_ptr<const movie::Movie> movie = loaded.release_value();
    benchmark::RegisterBenchmark("TickPlaying", playing, movie)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickStartScreen", start_screen, movie)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TickResting", resting, movie)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
