// Our rasterizer against cairo, AGG and (where it is built) Blend2D on the
// game's own screens: title frames 1, 23, 50 and 76, the prompt, a moment of
// play and the results, each drawn whole (background, shapes, morph shapes,
// static texts; text fields are left out on every side, the peers have no
// drawing of them) at 400, 800, 1600 and 3200 pixels a side, and the fill of
// an empty frame of each size, the floor of any whole redraw. The ratios of
// ours to each peer and to the empty frame are printed per screen and for all
// seven together from the run's own timings (with --benchmark_repetitions=N,
// from each one's median). First, so that the peers are seen to draw the
// same pictures, each peer's picture of every screen at 400 px is compared
// with ours. Last, each side's timings are fitted to the work the screens
// ask (Work.h: edge-row crossings and composited pixels), with how far each
// screen is from the fit and its cost per crossing beyond the pixels.

#include "Scenes.h"
#include "Work.h"

#include "testing/AggCanvas.h"
#include "testing/CairoCanvas.h"
#ifdef DAVIZO_HAVE_BLEND2D
#include "testing/Blend2dCanvas.h"
#endif

#include "player/picture/MovieGlyphs.h"
#include "player/render/DrawList.h"
#include "player/render/ShowAll.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace {

struct Prepared {
    std::string name;
    std::vector<render::DrawItem> items; // matrices for a 400 x 400 view
    // Per item, the shape the reference canvases draw: the shape itself, a
    // morph shape decoded at its ratio, null for a static text.
    std::vector<const movie::ShapeGeometry*> shapes;
};

// Morph shapes are decoded at their ratio once, into `morphs`, so that
// both sides draw the same geometry. Ours is given the morph and its ratio,
// as the frame drawer gives them: the renderer decodes them once and keeps
// them with their flattening, as it keeps shapes.
Prepared prepare(const bench::Scene& scene, const picture::MovieGlyphs& glyphs,
                 std::deque<movie::ShapeGeometry>& morphs) {
    Prepared out{scene.name, {}, {}};
    for (stage::DrawItem const& from : scene.items) {
        render::DrawItem item;
        item.matrix = from.matrix;
        item.color = from.color;
        movie::Character const& character = *from.character;
        const movie::ShapeGeometry* shape = nullptr;
        if (from.kind == movie::DrawKind::Shape && character.geometry) {
            shape = &*character.geometry;
            item.content = render::ShapeItem{shape};
        } else if (from.kind == movie::DrawKind::MorphShape && character.morph) {
            item.content = render::MorphShapeItem{character.morph, from.ratio};
            shape = &morphs.emplace_back(movie::decode_morph(*character.morph, from.ratio));
        } else if (from.kind == movie::DrawKind::StaticText && character.text) {
            item.content = render::StaticTextItem{character.text, &glyphs};
        } else {
            continue;
        }
        out.items.push_back(item);
        out.shapes.push_back(shape);
    }
    return out;
}

std::vector<render::DrawItem> placed(const Prepared& scene, const movie::Movie& movie, int size) {
    movie::Matrix const view = render::show_all(size, size, movie.width(), movie.height());
    std::vector<render::DrawItem> items = scene.items;
    for (auto& item : items)
        item.matrix = view * item.matrix;
    return items;
}

void ours(benchmark::State& state, const Prepared* scene, const movie::Movie* movie, int size) {
    auto const items = placed(*scene, *movie, size);
    render::Renderer renderer;
    raster::Bitmap bitmap(size, size);
    for (auto _ : state) {
        renderer.draw_frame(movie->background(), items, bitmap);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

// Draws the items on a reference canvas (CairoCanvas, AggCanvas or
// Blend2dCanvas).
template <typename Canvas>
void draw_on(Canvas& canvas, const std::vector<render::DrawItem>& items,
             const std::vector<const movie::ShapeGeometry*>& shapes, swf::Rgba background) {
    canvas.clear(background);
    for (std::size_t i = 0; i < items.size(); ++i) {
        render::DrawItem const& item = items[i];
        if (auto const* text = std::get_if<render::StaticTextItem>(&item.content))
            canvas.draw_text(*text->text, *text->glyphs, item.matrix, item.color);
        else
            canvas.draw_shape(*shapes[i], item.matrix, item.color);
    }
}

template <typename Canvas>
void peer(benchmark::State& state, const Prepared* scene, const movie::Movie* movie, int size) {
    auto const items = placed(*scene, *movie, size);
    Canvas canvas(size, size);
    for (auto _ : state)
        draw_on(canvas, items, scene->shapes, movie->background());
}

// How far a peer's picture of a scene is from ours: the largest difference
// in any channel, and the share of pixels that differ by more than a
// sixteenth of the range (edge pixels, where the peers' coverage models
// differ from ours).
template <typename Canvas>
void compare(const char* name, const Prepared& scene, const movie::Movie& movie, int size) {
    auto const items = placed(scene, movie, size);
    Canvas canvas(size, size);
    draw_on(canvas, items, scene.shapes, movie.background());
    raster::Bitmap const theirs = canvas.bitmap();
    render::Renderer renderer;
    raster::Bitmap mine(size, size);
    renderer.draw_frame(movie.background(), items, mine);
    int worst = 0;
    long far = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            raster::Pixel const a = mine.row(y)[x], b = theirs.row(y)[x];
            int const d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                    std::abs(a.a - b.a)});
            worst = std::max(worst, d);
            far += d > 16;
        }
    }
    std::printf("picture %-7s %-8s at %dx%d: largest difference %3d, %.2f%% of pixels past 16\n",
                name, scene.name.c_str(), size, size, worst, 100.0 * far / (double(size) * size));
}

// The floor: a whole frame filled with the background and nothing on it.
void empty(benchmark::State& state, const movie::Movie* movie, int size) {
    raster::Bitmap bitmap(size, size);
    swf::Rgba const c = movie->background();
    for (auto _ : state) {
        bitmap.fill(raster::premultiplied(c.r, c.g, c.b, 255));
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

// Collects this run's timings to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(std::map<std::pair<int, std::string>, bench::Work> work)
        : m_work(std::move(work)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto const& run : runs) {
            // With --benchmark_repetitions=N the median of the N stands for
            // each (it comes after them); other aggregates are left out.
            bool const median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.iterations == 0 || (run.run_type != Run::RT_Iteration && !median))
                continue;
            // Names read "SIDE/SCENE/SIZE" (SIDE ours, cairo, agg or blend2d) or
            // "empty/SIZE".
            std::string const name = run.benchmark_name();
            auto const a = name.find('/'), b = name.rfind('/');
            if (a == std::string::npos)
                continue;
            int const size = std::stoi(name.substr(b + 1));
            if (b == a) {
                m_empty[size] = run.GetAdjustedCPUTime();
                continue;
            }
            m_times[name.substr(0, a)][{size, name.substr(a + 1, b - a - 1)}] =
                run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto const& ours = m_times["ours"];
        for (const char* peer : {"cairo", "agg", "blend2d"}) {
            auto const& theirs = m_times[peer];
            std::map<int, std::pair<double, double>> totals;
            for (auto const& [key, time] : ours) {
                auto const found = theirs.find(key);
                if (found == theirs.end())
                    continue;
                std::printf("ours/%s %-8s at %dx%d: %.2f\n", peer, key.second.c_str(), key.first,
                            key.first, time / found->second);
                totals[key.first].first += time;
                totals[key.first].second += found->second;
            }
            for (auto const& [size, sums] : totals)
                std::printf("ours/%s all screens at %dx%d: %.2f\n", peer, size, size,
                            sums.first / sums.second);
        }
        for (auto const& [key, time] : ours) {
            auto const found = m_empty.find(key.first);
            if (found != m_empty.end())
                std::printf("ours/empty frame %-8s at %dx%d: %.1f\n", key.second.c_str(), key.first,
                            key.first, time / found->second);
        }
        for (const char* side : {"ours", "blend2d", "cairo", "agg"})
            print_fit(side);
    }

  private:
    // time = a * crossings + b * pixels + c over every screen and size the
    // side was timed at; beyond the pixels, each crossing then costs
    // (time - b * pixels - c) / crossings, which stays put across sizes
    // when the cost follows the work.
    void print_fit(const std::string& side) {
        auto const& times = m_times[side];
        std::vector<bench::Work> work;
        std::vector<double> seconds;
        std::vector<std::pair<int, std::string>> keys;
        for (auto const& [key, time] : times) {
            if (auto const found = m_work.find(key); found != m_work.end()) {
                work.push_back(found->second);
                seconds.push_back(time);
                keys.push_back(key);
            }
        }
        if (work.size() < 4)
            return;
        bench::Fit const fit = bench::fit_work(work, seconds);
        std::vector<double> sorted = fit.misfit;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "fit %s: %.2f ns a crossing + %.3f ns a pixel + %.1f us, median misfit %.0f%%\n",
            side.c_str(), fit.a * 1e3, fit.b * 1e3, fit.c, 100 * sorted[sorted.size() / 2]);
        std::map<std::string, double> at_400;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            double const beyond =
                (seconds[i] - fit.b * work[i].pixels - fit.c) / work[i].crossings * 1e3;
            if (keys[i].first == 400)
                at_400[keys[i].second] = beyond;
            double const base = at_400.count(keys[i].second) ? at_400[keys[i].second] : 0;
            std::printf("fit %s %-8s at %dx%d: %.0f crossings, %.0f pixels, misfit %.0f%%, "
                        "%.1f ns a crossing beyond the pixels (%.2f of 400)\n",
                        side.c_str(), keys[i].second.c_str(), keys[i].first, keys[i].first,
                        work[i].crossings, work[i].pixels, 100 * fit.misfit[i], beyond,
                        base != 0 ? beyond / base : 0.0);
        }
    }

    std::map<std::pair<int, std::string>, bench::Work> m_work;
    std::map<std::string, std::map<std::pair<int, std::string>, double>> m_times;
    std::map<int, double> m_empty;
};

} // namespace

int main(int argc, char** argv) {
    auto movie = bench::embedded_movie();
    if (!movie) {
        std::printf("frames_bench: skipped, no movie to draw\n");
        return 0;
    }
    auto const scenes = bench::game_scenes(movie);
    if (scenes.empty()) {
        std::fprintf(stderr, "frames_bench: the movie did not reach every screen\n");
        return 1;
    }
    picture::MovieGlyphs const glyphs(*movie);
    std::deque<movie::ShapeGeometry> morphs;
    std::vector<Prepared> prepared;
    for (auto const& scene : scenes)
        prepared.push_back(prepare(scene, glyphs, morphs));
    for (auto const& scene : prepared) {
        compare<support::CairoCanvas>("cairo", scene, *movie, 400);
        compare<support::AggCanvas>("agg", scene, *movie, 400);
#ifdef DAVIZO_HAVE_BLEND2D
        compare<support::Blend2dCanvas>("blend2d", scene, *movie, 400);
#endif
    }
    // --no-work leaves the counting out (under a profiler it would take
    // longer than the drawing).
    bool count = true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--no-work")
            count = false;
    std::map<std::pair<int, std::string>, bench::Work> work;
    for (int size : {400, 800, 1600, 3200})
        if (count)
            for (auto const& scene : prepared)
                work[{size, scene.name}] =
                    bench::count_work(placed(scene, *movie, size), scene.shapes, glyphs, size);
    for (int size : {400, 800, 1600, 3200}) {
        benchmark::RegisterBenchmark(("empty/" + std::to_string(size)).c_str(), empty, movie.get(),
                                     size)
            ->Unit(benchmark::kMicrosecond);
        for (auto const& scene : prepared) {
            std::string const suffix = "/" + scene.name + "/" + std::to_string(size);
            benchmark::RegisterBenchmark(("ours" + suffix).c_str(), ours, &scene, movie.get(), size)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("cairo" + suffix).c_str(), peer<support::CairoCanvas>,
                                         &scene, movie.get(), size)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("agg" + suffix).c_str(), peer<support::AggCanvas>, &scene,
                                         movie.get(), size)
                ->Unit(benchmark::kMicrosecond);
#ifdef DAVIZO_HAVE_BLEND2D
            benchmark::RegisterBenchmark(("blend2d" + suffix).c_str(), peer<support::Blend2dCanvas>,
                                         &scene, movie.get(), size)
                ->Unit(benchmark::kMicrosecond);
#endif
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(work));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
