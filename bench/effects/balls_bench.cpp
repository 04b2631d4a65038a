// One frame of the balls: background copy, one step of seven sub-steps, the sort, twenty
// shadows, twenty discs and the overlay.
#include <benchmark/benchmark.h>

#include "effects/fx_balls.h"

static void BM_BallsFrameWithStep(benchmark::State &state)
{
    fx_balls_init();
    // Some steps in, so the balls are spread over the floor and knocking into each other.
    fx_balls_frame(fx_balls_steps_done + 200, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(fx_balls_frame(fx_balls_steps_done + 1, 0));
    fx_balls_free();
}
BENCHMARK(BM_BallsFrameWithStep);

static void BM_BallsFrameRedrawn(benchmark::State &state)
{
    fx_balls_init();
    fx_balls_frame(fx_balls_steps_done + 200, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(fx_balls_frame(fx_balls_steps_done, 1));
    fx_balls_free();
}
BENCHMARK(BM_BallsFrameRedrawn);
