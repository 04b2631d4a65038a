// One frame of the lattice flight at ticks the show draws: the crowded start of the path, the
// leg beside the boxes, the top layer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "effects/fx_lattice.h"
#include "picture/frame.h"

static void BM_LatticeFrame(benchmark::State &state)
{
    fx_lattice_init();
    std::vector<uint32_t> frame(frame_pixels);
    int32_t t = (int32_t)state.range(0);
    for (auto _ : state) {
        fx_lattice_frame(frame.data(), t);
        benchmark::DoNotOptimize(frame.data());
    }
    fx_lattice_free();
}
BENCHMARK(BM_LatticeFrame)->Arg(3100)->Arg(3450)->Arg(3900)->Arg(4300)->Unit(benchmark::kMicrosecond);
