// One shatter frame over a full frame: the whole picture (time 0), the lobed disc (1024)
// and the disc sliding off (2000), the texture refill included.
#include <benchmark/benchmark.h>

#include <vector>

#include "effects/fx_shatter.h"
#include "picture/frame.h"

static void BM_ShatterFrame(benchmark::State &state)
{
    std::vector<uint32_t> frame(frame_pixels, 0x102030), picture(frame_pixels);
    for (int i = 0; i < frame_pixels; i++)
        picture[i] = (uint32_t)i * 2654435761u >> 8;
    fx_shatter_init();
    int32_t time = (int32_t)state.range(0);
    for (auto _ : state) {
        fx_shatter_frame(frame.data(), picture.data(), time);
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
    fx_shatter_free();
}
BENCHMARK(BM_ShatterFrame)->Arg(0)->Arg(1024)->Arg(2000)->Unit(benchmark::kMicrosecond);
