// One frame of the shadow scene at times of the show's parts C and D, cycling through them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effects/fx_shadow.h"
#include "picture/frame.h"

static void BM_ShadowFrame(benchmark::State &state)
{
    fx_shadow_init();
    std::vector<uint32_t> frame(frame_pixels);
    const double times[] = {60, 200, 400, 700, 1000, 1300, 1600};
    size_t k = 0;
    for (auto _ : state) {
        fx_shadow_frame(frame.data(), times[k++ % 7]);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    fx_shadow_free();
}
BENCHMARK(BM_ShadowFrame)->Unit(benchmark::kMillisecond);
