// One frame of the bounce at ticks the show draws: the ball high up, at the floor, at rest
// with the hopper.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effects/fx_bounce.h"
#include "picture/frame.h"

static void BM_BounceFrame(benchmark::State &state)
{
    fx_bounce_init();
    std::vector<uint32_t> frame(frame_pixels);
    int32_t t = (int32_t)state.range(0);
    for (auto _ : state) {
        fx_bounce_frame(frame.data(), t);
        benchmark::DoNotOptimize(frame.data());
    }
    fx_bounce_free();
}
BENCHMARK(BM_BounceFrame)->Arg(0)->Arg(77)->Arg(600)->Unit(benchmark::kMicrosecond);
