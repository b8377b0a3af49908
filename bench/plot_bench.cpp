// The drawing cost of one plot, without its pauses: the headless back-end's virtual clock makes
// the 505 pauses of 2 ms cost nothing. The Plot benchmarks use a back-end that is never due for a
// picture, so what they measure is grafik alone: the clearing of the area, the title, the frame,
// the axes, the ticks, the 505 model evaluations and the curve's segments. PlotShown keeps the
// headless back-end's 60 pictures a second of virtual time, which the window shows too: about
// 61 pictures composed during one plot.
// The pauses of one plot take 1.01 s; the counter ppm_of_pauses is the wall time of one plot in
// millionths of them (100 ppm is 0.01 %; Google Benchmark writes 6.1k for 6100).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "model/parameters.h"
#include "platform/graphics.h"
#include "platform/headless/headless.h"
#include "platform/machine.h"
#include "study/grafik.h"

namespace {

constexpr double pauses_per_plot_s = 505 * 0.002;

// A back-end whose window is never due for a picture while a plot runs.
class NoPictures : public platform::headless::Headless {
public:
    NoPictures() : Headless({}) {}
    std::int64_t refresh_interval_us() override { return std::int64_t{1} << 50; }
};

enum class Pictures { none, shown };

void start_graphics(Pictures pictures) {
    if (pictures == Pictures::none) {
        platform::headless::attach(std::make_unique<NoPictures>());
    } else {
        platform::headless::attach({.display = true, .failure_png = ""});
    }
    std::int16_t driver = platform::detect, mode = 0;
    platform::initgraph(&driver, &mode, "");
    platform::cleardevice();
    platform::setbkcolor(0);
}

void plot(benchmark::State& state, model::ParameterSet parameters, Pictures pictures = Pictures::none) {
    start_graphics(pictures);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        study::grafik(parameters);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double plot_s = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["ppm_of_pauses"] = 1e6 * plot_s / pauses_per_plot_s;
}

void BM_PlotFirstOrder(benchmark::State& state) {
    plot(state, {.T1 = 1, .T2 = 0, .K = 1, .Xn = 0, .Xk = 1, .Q = 0});
}
void BM_PlotSecondOrder(benchmark::State& state) {
    plot(state, {.T1 = 3, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0});
}
void BM_PlotDamped(benchmark::State& state) {
    plot(state, {.T1 = 1, .T2 = 1, .K = 1, .Xn = 0, .Xk = 1, .Q = 0});
}
// Steep segments everywhere: an undamped swing between 0 and 50 crosses the area many times.
void BM_PlotSteepSwing(benchmark::State& state) {
    plot(state, {.T1 = 0, .T2 = 3, .K = 25, .Xn = 0, .Xk = 1, .Q = 0});
}

void BM_PlotShownFirstOrder(benchmark::State& state) {
    plot(state, {.T1 = 1, .T2 = 0, .K = 1, .Xn = 0, .Xk = 1, .Q = 0}, Pictures::shown);
}

BENCHMARK(BM_PlotFirstOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotSecondOrder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotDamped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotSteepSwing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlotShownFirstOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
