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
#include "player/picture/FrameDrawer.h"
#include "tools/davizo-headless/Runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kStartGame = "tick 75\n"
                                   "click 372.45 319.5\n"
                                   "click 250 140\n"
                                   "text 100\n"
                                   "click 440.85 249.35\n";

constexpr int kResults = 80; // the main timeline's frame of the results screen

// The game played by runner commands up to where a benchmark starts;
// nothing when a command failed.
std::unique_ptr<headless::Runner> runner_after(std::shared_ptr<const movie::Movie> movie,
                                               const char* commands) {
    auto runner = std::make_unique<headless::Runner>(movie, headless::RunnerOptions{1, {}});
    std::istringstream script(commands);
    std::ostringstream out, err;
    if (runner->run(script, out, err) != 0)
        return nullptr;
    return runner;
}

// What the drawer drew over the timed loop, for the counters.
class Redraws {
  public:
    explicit Redraws(int size) : m_pixels(static_cast<double>(size) * size) {}

    void add(const std::vector<raster::PixelBox>& boxes) {
        m_drawn += boxes.empty() ? 0 : 1;
        for (const raster::PixelBox& box : boxes)
            m_redrawn += static_cast<double>(box.area()) / m_pixels;
    }
    void report(benchmark::State& state) const {
        state.counters["drawn"] = benchmark::Counter(m_drawn, benchmark::Counter::kAvgIterations);
        state.counters["redrawn"] =
            benchmark::Counter(m_redrawn, benchmark::Counter::kAvgIterations);
    }

  private:
    double m_pixels;
    double m_drawn = 0;
    double m_redrawn = 0; // shares of the picture's pixels drawn again
};

void playing(benchmark::State& state, std::shared_ptr<const movie::Movie> movie) {
    int const size = static_cast<int>(state.range(0));
    auto runner = runner_after(movie, kStartGame);
    if (!runner) {
        state.SkipWithError("the game did not start");
        return;
    }
    picture::FrameDrawer drawer(*movie);
    Redraws redraws(size);
    int step = 0;
    for (auto _ : state) {
        stage::Stage& stage = runner->stage();
        // Across the sky and back, as a player's aim wanders.
        ++step;
        stage.pointer_move(movie::Point{60.0 + (step * 7) % 430, 40.0 + (step * 3) % 300});
        stage.frame_tick();
        redraws.add(drawer.draw(stage, size, size));
        if (stage.root_instance().frame == kResults) {
            state.PauseTiming();
            runner = runner_after(movie, kStartGame);
            state.ResumeTiming();
        }
    }
    redraws.report(state);
}

// A screen reached by `commands`, ticked (or not) and drawn each time.
enum class Ticks { Run, None };

void screen(benchmark::State& state, std::shared_ptr<const movie::Movie> movie,
            const char* commands, Ticks ticks) {
    int const size = static_cast<int>(state.range(0));
    auto runner = runner_after(movie, commands);
    if (!runner) {
        state.SkipWithError("the screen did not show");
        return;
    }
    stage::Stage& stage = runner->stage();
    picture::FrameDrawer drawer(*movie);
    drawer.draw(stage, size, size);
    Redraws redraws(size);
    for (auto _ : state) {
        if (ticks == Ticks::Run)
            stage.frame_tick();
        redraws.add(drawer.draw(stage, size, size));
    }
    redraws.report(state);
}

// The prompt, not ticked: what asking for a picture of an unchanged stage costs.
void resting(benchmark::State& state, std::shared_ptr<const movie::Movie> movie) {
    screen(state, movie, "tick 75\nclick 372.45 319.5\ntick 30\n", Ticks::None);
}

// The start screen, where only the start button's arrow moves: a tick and
// the redraw of what it moved.
void start_screen(benchmark::State& state, std::shared_ptr<const movie::Movie> movie) {
    screen(state, movie, "tick 80\n", Ticks::Run);
}

} // namespace

int main(int argc, char** argv) {
    auto bytes = host::find_resource("MOVIE");
    if (!bytes) {
        std::printf("tick_bench: skipped, this build embeds no movie\n");
        return 0;
    }
    auto loaded = movie::load_movie_bytes(*bytes);
    if (loaded.is_error()) {
        std::fprintf(stderr, "the embedded movie does not load: %s\n",
                     loaded.error().describe().c_str());
        return 1;
    }
    std::shared_ptr<const movie::Movie> movie = loaded.release_value();
    // --ticks=N runs every benchmark for exactly N iterations, once: the
    // same work on every run, for instruction counts under callgrind
    // (valgrind --tool=callgrind build/bin/tick_bench --ticks=200).
    long long ticks = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view const arg = argv[i];
        if (arg.substr(0, 8) == "--ticks=") {
            ticks = std::atoll(argv[i] + 8);
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            --i;
        }
    }
    auto registered = [&](const char* name,
                          void (&run)(benchmark::State&, std::shared_ptr<const movie::Movie>)) {
        auto* b = benchmark::RegisterBenchmark(name, run, movie)
                      ->Arg(400)
                      ->Arg(800)
                      ->Unit(benchmark::kMicrosecond);
        if (ticks > 0)
            b->Iterations(ticks);
    };
    registered("TickPlaying", playing);
    registered("TickStartScreen", start_screen);
    registered("TickResting", resting);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
