// One vortex frame at times of the show's parts J, K and L.
#include <benchmark/benchmark.h>

#include "effects/fx_vortex.h"

static void BM_VortexFrame(benchmark::State &state)
{
    fx_vortex_init();
    double t = (double)state.range(0) * 0.25; // the tick count times 0.25
    for (auto _ : state) {
        benchmark::DoNotOptimize(fx_vortex_frame(t));
        benchmark::ClobberMemory();
    }
    fx_vortex_free();
}
BENCHMARK(BM_VortexFrame)->Arg(4900)->Arg(5800)->Arg(6300)->Unit(benchmark::kMicrosecond);
