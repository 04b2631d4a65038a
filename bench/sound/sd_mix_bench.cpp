// Mixing speed in channel-samples a second: 12 channels for one second of output.
#include <benchmark/benchmark.h>
#include <vector>

#include "sound/sd.h"

namespace {

constexpr int32_t bench_channels = 12;
// 32,000 / 70 gives 457 samples a tick, so one tick set is 31,990 samples, slightly under a full
// second. 21,700 divides by 70 exactly, giving 310.
constexpr int32_t bench_ticks = 70; // one second at the module's 70 ticks a second
constexpr uint32_t bench_sample_length = 16384;

// Deterministic noise, so every table row and byte value is touched.
const std::vector<int8_t> &bench_sample()
{
    // The lambda runs only on the first call, so every benchmark's setup hands the mixer one
    // shared buffer.
    static std::vector<int8_t> data = [] {
        std::vector<int8_t> d(bench_sample_length);
        uint32_t x = 12345;
        for (int8_t &b : d) {
            // A linear congruential step. Only the top byte is kept because the low bits of such a
            // generator repeat with short periods.
            x = x * 1103515245u + 12345u;
            b = int8_t(x >> 24);
        }
        return d;
    }();
    return data;
}

// 12 channels on looped samples at periods across the player's range, full volume, spread panning.
void bench_setup(int32_t rate, int32_t looped)
{
    // The mixer is initialised before the channel count, sample and channels are set.
    sd_mixer_init(rate);
    sd_set_master_volume(64);
    sd_set_channel_count(bench_channels);
    const std::vector<int8_t> &data = bench_sample();
    // Sample number 1 spans the whole buffer; looped decides whether it loops or plays once.
    sd_set_sample(1, data.data(), bench_sample_length, 0, bench_sample_length, looped);
    for (int32_t c = 0; c < bench_channels; c++) {
        sd_select_channel(c);
        sd_play_sample(1);
        sd_set_volume(64);
        // Panning runs 0, 21, … 231 across the 12 channels.
        sd_set_panning(c * 21);
        // Periods run 113, 173, … 773 across the 12 channels.
        sd_set_period(113 + c * 60);
        sd_set_offset(0);
    }
}

void bench_tick(benchmark::State &state, int32_t rate, int32_t stereo, int32_t sixteen_bit)
{
    bench_setup(rate, 1);
    const int32_t n = rate / bench_ticks;
    // Four bytes a sample is room for stereo 16-bit output, the largest of the formats mixed here.
    std::vector<uint8_t> out(size_t(n) * 4);
    for (auto _ : state) {
        for (int32_t t = 0; t < bench_ticks; t++) {
            if (stereo)
                sd_mix_tick_stereo(out.data(), n, sixteen_bit);
            else
                sd_mix_tick_mono(out.data(), n, sixteen_bit);
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Items are channel-samples. At 32,000 Hz that is 12 × 70 × 457 = 383,880 per iteration.
    state.SetItemsProcessed(state.iterations() * int64_t(bench_channels) * bench_ticks * n);
}

void BM_TickStereo16At32000(benchmark::State &state)
{
    bench_tick(state, 32000, 1, 1);
}

void BM_TickMono8At21700(benchmark::State &state)
{
    bench_tick(state, 21700, 0, 0);
}

// The bare loops, one tick at a time on the mixing channels, without commit and conversion.
void bench_loop(benchmark::State &state, int32_t rate, int32_t stereo, int32_t looped)
{
    bench_setup(rate, looped);
    uint8_t out[4 * 1024];
    sd_mix_tick_mono(out, 1, 0); // commits the requests into the mixing channels
    const int32_t n = rate / bench_ticks;
    // Fixed volume arguments, the same for every channel and tick.
    const uint32_t left = 65, right = 64;
    for (auto _ : state) {
        for (int32_t t = 0; t < bench_ticks; t++) {
            for (int32_t c = 0; c < bench_channels; c++) {
                // The loops are handed this channel's fields and shared sd_accumulator directly,
                // bypassing the tick functions' commit and output conversion.
                sd_channel &ch = sd_mixing[c];
                if (looped && stereo)
                    sd_mixloop_stereo_looped(ch.position, ch.position_frac, ch.step, ch.step_frac, ch.loop_end,
                                             ch.loop_start, left, sd_accumulator, n, ch.data, right);
                else if (looped)
                    sd_mixloop_mono_looped(ch.position, ch.position_frac, ch.step, ch.step_frac, ch.loop_end,
                                           ch.loop_start, left, sd_accumulator, n, ch.data);
                else if (stereo)
                    sd_mixloop_stereo_oneshot(ch.position, ch.position_frac, ch.step, ch.step_frac, UINT32_MAX,
                                              ch.volume, left, sd_accumulator, n, ch.data, right);
                else
                    sd_mixloop_mono_oneshot(ch.position, ch.position_frac, ch.step, ch.step_frac, UINT32_MAX,
                                            ch.volume, left, sd_accumulator, n, ch.data);
            }
            // One-shots run through the sample and start over, so they never stop early.
            if (!looped)
                for (int32_t c = 0; c < bench_channels; c++)
                    sd_mixing[c].position %= bench_sample_length - 2048;
        }
        benchmark::DoNotOptimize(sd_accumulator);
    }
    // Counted the same way as bench_tick, so the loop figures compare directly with the whole-tick
    // figures.
    state.SetItemsProcessed(state.iterations() * int64_t(bench_channels) * bench_ticks * n);
}

void BM_LoopStereoLoopedAt32000(benchmark::State &state)
{
    bench_loop(state, 32000, 1, 1);
}

void BM_LoopStereoOneshotAt32000(benchmark::State &state)
{
    bench_loop(state, 32000, 1, 0);
}

void BM_LoopMonoLoopedAt21700(benchmark::State &state)
{
    bench_loop(state, 21700, 0, 1);
}

void BM_LoopMonoOneshotAt21700(benchmark::State &state)
{
    bench_loop(state, 21700, 0, 0);
}

} // namespace

// Each variant pairs the stereo cases with 32,000 Hz and the mono cases with 21,700 Hz.
BENCHMARK(BM_TickStereo16At32000);
BENCHMARK(BM_TickMono8At21700);
BENCHMARK(BM_LoopStereoLoopedAt32000);
BENCHMARK(BM_LoopStereoOneshotAt32000);
BENCHMARK(BM_LoopMonoLoopedAt21700);
BENCHMARK(BM_LoopMonoOneshotAt21700);
BENCHMARK_MAIN();
