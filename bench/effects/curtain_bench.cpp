// One curtain frame at frame numbers of the show: the edge low, swung up and swung down.
#include <benchmark/benchmark.h>

#include "effects/fx_curtain.h"

static void BM_CurtainFrame(benchmark::State &state)
{
    fx_curtain_init();
    uint32_t n = (uint32_t)state.range(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fx_curtain_frame(n));
        benchmark::ClobberMemory();
    }
    fx_curtain_free();
}
BENCHMARK(BM_CurtainFrame)->Arg(0)->Arg(24)->Arg(71)->Unit(benchmark::kMicrosecond);
