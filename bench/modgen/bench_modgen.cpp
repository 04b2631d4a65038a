// How long the build spends making the music: synthesis, composition and writing together.
#include "tools/modgen/mg_score.h"

#include <benchmark/benchmark.h>

static void BM_BuildModule(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mg_build_module());
}
BENCHMARK(BM_BuildModule)->Unit(benchmark::kMillisecond);
