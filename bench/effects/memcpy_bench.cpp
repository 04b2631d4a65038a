// The floor that the effects' frames are read against: a memcpy of one frame32.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "picture/frame.h"

static void BM_FrameMemcpy(benchmark::State &state)
{
    std::vector<uint32_t> a(frame_pixels, 0x123456), b(frame_pixels);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), frame_bytes);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy);
