// One frame of the fire: the filter over the canvas and the ring's segments, at the ring's
// first size and at its full size.
#include <benchmark/benchmark.h>

#include <vector>

#include "effects/fx_fire.h"

static void BM_FireFrame(benchmark::State &state)
{
    fx_fire_init();
    int32_t saved = fx_fire_count.load();
    fx_fire_count.store((int32_t)state.range(0));
    std::vector<uint8_t> canvas(320 * 202, 0);
    int32_t t = 300;
    for (int i = 0; i < 50; i++)
        fx_fire_frame(canvas.data(), t++);
    for (auto _ : state) {
        fx_fire_frame(canvas.data(), t++);
        benchmark::DoNotOptimize(canvas.data());
    }
    fx_fire_count.store(saved);
}
BENCHMARK(BM_FireFrame)->Arg(60)->Arg(450);
