// Rendering a whole module at 32,000 Hz stereo 16-bit: our player and mixer against libxmp and
// libopenmpt, both with nearest-neighbour resampling.
#include <benchmark/benchmark.h>

#include <libopenmpt/libopenmpt.hpp>
#include <xmp.h>

#include <vector>

#include "assets/assets.h"
#include "bench/music/bench_module.h"
#include "music/music.h"
#include "music/pt.h"
#include "sound/sd.h"

// Argument 0: the composed benchmark module; 1: the built-in music, as stored.
static const std::vector<uint8_t> &bench_stored_module(int64_t which)
{
    static const std::vector<uint8_t> composed = bench_module();
    static const std::vector<uint8_t> built_in(mod_music.data, mod_music.data + mod_music.size);
    return which == 0 ? composed : built_in;
}

// Frames rendered, counted as items, so every result reads as frames a second.
static void bench_report(benchmark::State &state, int64_t frames)
{
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["audio_s"] = (double)frames / 32000.0;
}

// Player and mixer one tick at a time, as the sound process is fed, until the order wraps or
// the song freezes.
static void BM_render_vorta(benchmark::State &state)
{
    int64_t frames = 0;
    for (auto _ : state) {
        std::vector<uint8_t> module = bench_stored_module(state.range(0));
        sd_nosound_init(0, 0, 0);
        sd_mixer_init(32000);
        sd_ops.set_master_volume(64);
        music_load(asset_mut{module.data(), (uint32_t)module.size()});
        frames = 0;
        int32_t last_order = 0;
        for (;;) {
            uint32_t length = music_play_tick(music_pipe_buffer, 2);
            if (pt_order_index < last_order)
                break;
            last_order = pt_order_index;
            frames += length / 4;
            benchmark::DoNotOptimize(music_pipe_buffer[0]);
            if (pt_speed == 0)
                break;
        }
    }
    bench_report(state, frames);
}
BENCHMARK(BM_render_vorta)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame of the player at a time until it reports the song's end; no effects processing.
static void BM_render_libxmp(benchmark::State &state)
{
    int64_t frames = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> &module = bench_stored_module(state.range(0));
        xmp_context ctx = xmp_create_context();
        if (xmp_load_module_from_memory(ctx, module.data(), (long)module.size()) != 0) {
            state.SkipWithError("libxmp cannot load the module");
            xmp_free_context(ctx);
            return;
        }
        xmp_start_player(ctx, 32000, 0);
        xmp_set_player(ctx, XMP_PLAYER_INTERP, XMP_INTERP_NEAREST);
        xmp_set_player(ctx, XMP_PLAYER_DSP, 0);
        frames = 0;
        xmp_frame_info fi;
        while (xmp_play_frame(ctx) == 0) {
            xmp_get_frame_info(ctx, &fi);
            if (fi.loop_count > 0)
                break;
            frames += fi.buffer_size / 4;
            benchmark::DoNotOptimize(fi.buffer);
        }
        xmp_end_player(ctx);
        xmp_release_module(ctx);
        xmp_free_context(ctx);
    }
    bench_report(state, frames);
}
BENCHMARK(BM_render_libxmp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Blocks of 1,024 frames until the song's end (no repeat).
static void BM_render_libopenmpt(benchmark::State &state)
{
    int64_t frames = 0;
    std::vector<int16_t> buffer(2 * 1024);
    for (auto _ : state) {
        const std::vector<uint8_t> &module = bench_stored_module(state.range(0));
        openmpt::module mod(module);
        mod.set_repeat_count(0);
        mod.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 1);
        frames = 0;
        size_t n;
        while ((n = mod.read_interleaved_stereo(32000, 1024, buffer.data())) > 0) {
            frames += (int64_t)n;
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    bench_report(state, frames);
}
BENCHMARK(BM_render_libopenmpt)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
