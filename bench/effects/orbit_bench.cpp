// One frame of the orbit scene at times of the show's parts R to T, cycling through them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effects/fx_orbit.h"
#include "picture/frame.h"

static void BM_OrbitFrame(benchmark::State &state)
{
    fx_orbit_init();
    std::vector<uint32_t> frame(frame_pixels);
    const int32_t times[] = {8710, 8850, 9000, 9150, 9300, 9450, 9600};
    size_t k = 0;
    for (auto _ : state) {
        fx_orbit_frame(frame.data(), times[k++ % 7]);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    fx_orbit_free();
}
BENCHMARK(BM_OrbitFrame)->Unit(benchmark::kMillisecond);
