// Speed of the palette conversion, the decoder and the transitions beside a memcpy of the
// bytes each one writes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "effects/fx_transition.h"
#include "picture/iff.h"
#include "picture/pal.h"

namespace {

// 320 × 240 = 76,800 pixels, so a frame32 buffer is 307,200 bytes and an 8-bit picture 76,800
// bytes.
constexpr uint32_t pixels = 320 * 240;

// The picture is decoded once, before the timed loop, so only pal_convert is measured. Throughput
// counts the 4 bytes written per pixel, which makes the figure directly comparable with
// BM_memcpy_frame32.
void BM_pal_convert(benchmark::State &st)
{
    std::vector<uint8_t> pic(pixels), palette(768);
    std::vector<uint32_t> frame(pixels);
    iff_decode(pic_opening, pic.data(), palette.data());
    for (auto _ : st) {
        pal_convert(pic.data(), palette.data(), frame.data(), pixels);
        benchmark::DoNotOptimize(frame.data());
    }
    // 76,800 pixels × 4 bytes = 307,200 bytes per iteration.
    st.SetBytesProcessed((int64_t)st.iterations() * pixels * 4);
}
BENCHMARK(BM_pal_convert);

// Baseline for pal_convert and the transitions: a plain copy of a frame32 of the same size.
void BM_memcpy_frame32(benchmark::State &st)
{
    std::vector<uint32_t> a(pixels, 1), b(pixels);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), pixels * 4);
        benchmark::DoNotOptimize(b.data());
    }
    st.SetBytesProcessed((int64_t)st.iterations() * pixels * 4);
}
BENCHMARK(BM_memcpy_frame32);

// The whole picture is decoded in every iteration. Only the one index byte per pixel is counted;
// the palette bytes it also writes are not.
void BM_iff_decode(benchmark::State &st)
{
    std::vector<uint8_t> pic(pixels), palette(768);
    for (auto _ : st) {
        iff_decode(pic_opening, pic.data(), palette.data());
        benchmark::DoNotOptimize(pic.data());
    }
    st.SetBytesProcessed((int64_t)st.iterations() * pixels);
}
BENCHMARK(BM_iff_decode);

// Baseline for iff_decode: copying the same number of one-byte pixels.
void BM_memcpy_pic8(benchmark::State &st)
{
    std::vector<uint8_t> a(pixels, 1), b(pixels);
    for (auto _ : st) {
        std::memcpy(b.data(), a.data(), pixels);
        benchmark::DoNotOptimize(b.data());
    }
    st.SetBytesProcessed((int64_t)st.iterations() * pixels);
}
BENCHMARK(BM_memcpy_pic8);

// The mask is decoded once from its picture outside the loop. The two source frames hold constant
// colours, and the wipe runs at one fixed first argument in every iteration.
void BM_fx_wipe_frame(benchmark::State &st)
{
    std::vector<uint8_t> mask(pixels), palette(768);
    iff_decode(pic_wipe1, mask.data(), palette.data());
    std::vector<uint32_t> a(pixels, 0x112233), b(pixels, 0x445566), dst(pixels);
    for (auto _ : st) {
        fx_wipe_frame(128, mask.data(), a.data(), b.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    st.SetBytesProcessed((int64_t)st.iterations() * pixels * 4);
}
BENCHMARK(BM_fx_wipe_frame);

// The crossfade always runs at one fixed first argument, between two constant-colour frames.
void BM_fx_crossfade_frame(benchmark::State &st)
{
    std::vector<uint32_t> a(pixels, 0x112233), b(pixels, 0x445566), dst(pixels);
    for (auto _ : st) {
        fx_crossfade_frame(100, a.data(), b.data(), dst.data());
        benchmark::DoNotOptimize(dst.data());
    }
    st.SetBytesProcessed((int64_t)st.iterations() * pixels * 4);
}
BENCHMARK(BM_fx_crossfade_frame);

} // namespace

BENCHMARK_MAIN();
