// What smooth scaling (--sharp-fill) costs on the CPU: a whole 640 x 480 picture into the sizes
// that laptops' screens give it (1366 x 768: 1024 x 768; 1920 x 1080 at 125 %: 1152 x 864;
// 1440 x 900: 1200 x 900), and a small change (a 10 x 10 area, as a typed character or a curve's
// few columns), the pixels around it included. Counters: scaled pixels a second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/scaling.h"

namespace {

platform::Picture checker() {
    platform::Picture picture{640, 480, std::vector<std::uint32_t>(640 * 480)};
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            picture.rgb[picture.offset_of(x, y)] = (x + y) % 2 != 0 ? 0xFFFFFF : 0x0000AA;
        }
    }
    return picture;
}

void WholePicture(benchmark::State& state) {
    const int width_px = static_cast<int>(state.range(0)), height_px = static_cast<int>(state.range(1));
    const platform::SmoothScaler scaler(640, 480, width_px, height_px);
    const platform::Picture picture = checker();
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px));
    for (auto _ : state) {
        scaler.scale(picture, {0, 0, width_px, height_px}, out.data(), width_px, 0xFF000000u);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(width_px) * height_px, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(WholePicture)->Args({1024, 768})->Args({1152, 864})->Args({1200, 900})->Unit(benchmark::kMillisecond);

void SmallChange(benchmark::State& state) {
    const platform::SmoothScaler scaler(640, 480, 1024, 768);
    const platform::Picture picture = checker();
    std::vector<std::uint32_t> out(1024 * 768);
    for (auto _ : state) {
        const platform::PixelArea area = scaler.covering({300, 200, 10, 10});
        scaler.scale(picture, area, &out[static_cast<std::size_t>(area.y * 1024 + area.x)], 1024, 0xFF000000u);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(SmallChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
