// One frame of the sprite with the bouncer in, the figure and its mirror, and the zoom window.
#include <benchmark/benchmark.h>

#include "effects/fx_sprite.h"

static void BM_SpriteFrame(benchmark::State &state)
{
    fx_sprite_init();
    int32_t t = 600;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fx_sprite_frame(t, t % 16 == 0));  // a beat now and then
        t++;
    }
    fx_sprite_free();
}
BENCHMARK(BM_SpriteFrame);
