// Speed of the X11 sets' blitters (one frame each) and of xgraft's walk over the built-in table.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "display/vid.h"
#include "xgraft/vid_x11.h"
#include "xgraft/xg_patch.h"

namespace {

// Argument: the set identifier, 1 to 8.
void bm_x11_blit(benchmark::State &state)
{
    vid_install((int32_t)state.range(0));
    std::vector<uint32_t> frame(76800);
    for (size_t i = 0; i < frame.size(); i++)
        frame[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
    for (auto _ : state) {
        vid_blit(vid_x11_image_buf, frame.data(), 76800);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 76800);
}
BENCHMARK(bm_x11_blit)->DenseRange(1, 8);

// The walk of the built-in table into /dev/null, over an input of the size it was made for.
void bm_xgraft_walk(benchmark::State &state)
{
    int fd = open("/dev/null", O_WRONLY);
    for (auto _ : state)
        benchmark::DoNotOptimize(xg_walk(sag, sag_size, sag_input_size, fd));
    close(fd);
    state.SetBytesProcessed(state.iterations() * sag_input_size);
}
BENCHMARK(bm_xgraft_walk);

} // namespace
