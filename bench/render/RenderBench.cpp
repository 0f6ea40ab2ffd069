// The same frame drawn by our rasterizer and by cairo at 400 x 400 and
// 800 x 800: the mosaic, the ellipse, the arrow and a thick and a thin line,
// each placed a few times. At the end the ratio ours / cairo is printed for
// each size from the run's own timings.

#include "Fixtures.h"

#include "testing/CairoCanvas.h"

#include "player/render/DrawShape.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace raster;
using namespace render;
using movie::Matrix;

namespace {

struct Placed {
    movie::ShapeGeometry geometry;
    Matrix matrix; // for a 400 x 400 frame
};

std::vector<Placed> frame() {
    std::vector<Placed> items;
    items.push_back({fixtures::ellipse(), {3.5, 0, 0, 3.5, 20.3, 50.2}});
    items.push_back({fixtures::curved_arrow(), {1.5, 0, 0, 1.5, 200.5, 300.1}});
    items.push_back({fixtures::curved_arrow(), {0.8, 0.3, -0.3, 0.8, 300.5, 100.1}});
    items.push_back({fixtures::zigzag_line(6), {1.7, 0, 0, 1.7, 60.5, 230.2}});
    items.push_back({fixtures::zigzag_line(1), {2.2, 0, 0, 2.2, 20.5, 10.2}});
    items.push_back({fixtures::ellipse(), {0.5, 0, 0, 0.5, 330.3, 330.2}});
    return items;
}

Matrix scaled(const Matrix& m, double s) {
    return Matrix::scale(s, s) * m;
}

void BM_Ours(benchmark::State& state) {
    int const size = static_cast<int>(state.range(0));
    double const s = size / 400.0;
    auto const items = frame();
    Bitmap bitmap(size, size);
    Rasterizer rasterizer;
    for (auto _ : state) {
        bitmap.fill(premultiplied(255, 255, 255, 255));
        for (auto const& item : items)
            draw_shape(item.geometry, scaled(item.matrix, s), {}, bitmap, rasterizer);
        benchmark::DoNotOptimize(bitmap.row(0));
    }
}

void BM_Cairo(benchmark::State& state) {
    int const size = static_cast<int>(state.range(0));
    double const s = size / 400.0;
    auto const items = frame();
    support::CairoCanvas canvas(size, size);
    for (auto _ : state) {
        canvas.clear({255, 255, 255, 255});
        for (auto const& item : items)
            canvas.draw_shape(item.geometry, scaled(item.matrix, s));
    }
}

BENCHMARK(BM_Ours)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Cairo)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

// Collects the timings of this run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto const& run : runs) {
            std::string const name = run.benchmark_name();
            auto const slash = name.find('/');
            if (slash == std::string::npos || run.iterations == 0)
                continue;
            int const size = std::stoi(name.substr(slash + 1));
            double const ns = run.GetAdjustedRealTime();
            if (name.rfind("BM_Ours", 0) == 0)
                m_ours[size] = ns;
            else if (name.rfind("BM_Cairo", 0) == 0)
                m_cairo[size] = ns;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto const& [size, ours] : m_ours) {
            if (m_cairo.count(size))
                std::printf("ratio ours/cairo at %dx%d: %.2f\n", size, size, ours / m_cairo[size]);
        }
    }

  private:
    std::map<int, double> m_ours, m_cairo;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
