// Per-frame cost of every console blitter and every converter beside a memcpy of one frame32.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "display/cv.h"
#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"

namespace {

// 76,800 pixels of four bytes each, so frame_bytes is 307,200: the byte count that every benchmark
// in this file reports, whatever it actually writes.
constexpr int32_t frame_pixels = 320 * 240;
constexpr int64_t frame_bytes = frame_pixels * 4;

const std::vector<uint32_t> &bench_frame()
{
    // Built once on first use and shared, so every memcpy, blit and converter benchmark reads the
    // same pixels.
    static std::vector<uint32_t> f = [] {
        std::vector<uint32_t> v(frame_pixels);
        uint32_t seed = 99;
        for (uint32_t &p : v) {
            // A linear congruential step from a fixed seed, so the frame is identical on every
            // run.
            seed = seed * 1664525u + 1013904223u;
            // The shift binds before the mask: the pixel gets 24 bits of the state and its top
            // byte is always zero.
            p = seed >> 8 & 0xFFFFFF;
        }
        return v;
    }();
    return f;
}

void BM_memcpy_frame(benchmark::State &state)
{
    const auto &f = bench_frame();
    std::vector<uint8_t> dst(frame_bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), f.data(), frame_bytes);
        // Without these the copy into a buffer that is never read could be dropped entirely.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frame_bytes);
}
BENCHMARK(BM_memcpy_frame);

// The cheapest per-pixel loop the compiler vectorises for baseline x86-64: one exclusive-or a
// word, no narrowing. The floor for any converter that reads the frame and computes.
__attribute__((noinline)) void bench_xor_words(const uint32_t *__restrict s, uint32_t *__restrict d, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        d[i] = s[i] ^ 1;
}

void BM_xor_frame(benchmark::State &state)
{
    const auto &f = bench_frame();
    std::vector<uint32_t> dst(frame_pixels);
    for (auto _ : state) {
        // The call goes through the noinline function, so the loop cannot be merged into the
        // benchmark loop or removed.
        bench_xor_words(f.data(), dst.data(), frame_pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frame_bytes);
}
BENCHMARK(BM_xor_frame);

// One whole frame through the installed blitter of a key's set, into the off-screen page
// where the set has two.
void BM_blit(benchmark::State &state, char key)
{
    // The last entry with a matching key wins. Each key captured below is looked up in vid_keys.
    const vid_key *k = nullptr;
    for (const vid_key &e : vid_keys)
        if (e.key == key)
            k = &e;
    // The mode is set before the set is installed, and TEXT is restored after the timing loop.
    vga_setmode(k->mode);
    vid_install(k->set_id);
    const auto &f = bench_frame();
    for (auto _ : state) {
        vid_blit(graph_mem, f.data(), frame_pixels);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frame_bytes);
    vga_setmode(TEXT);
}
BENCHMARK_CAPTURE(BM_blit, set3_key1_320x200_grey, '1');
BENCHMARK_CAPTURE(BM_blit, set6_key2_320x240_grey_planar, '2');
BENCHMARK_CAPTURE(BM_blit, set7_key3_360x480_raster_planar, '3');
BENCHMARK_CAPTURE(BM_blit, set9_key4_320x200_15bit, '4');
BENCHMARK_CAPTURE(BM_blit, set12_key5_320x200_16bit, '5');
BENCHMARK_CAPTURE(BM_blit, set15_key6_320x200_24bit, '6');
BENCHMARK_CAPTURE(BM_blit, set18_key7_320x200_32bit, '7');
BENCHMARK_CAPTURE(BM_blit, set4_key8_640x480_raster, '8');
BENCHMARK_CAPTURE(BM_blit, set10_key9_640x480_15bit, '9');
BENCHMARK_CAPTURE(BM_blit, set13_keyA_640x480_16bit, 'A');

// A converter over one whole frame: one job, or per plane (planar) or per row (2x2) as the
// destination layout needs.
enum class job_shape { whole, planes, rows };

void BM_convert(benchmark::State &state, void (*convert)(), job_shape shape, int32_t dst_step)
{
    // Every benchmark of this kind sets up the raster table before its first conversion, whichever
    // converter it runs.
    vid_raster_table_init();
    const auto &f = bench_frame();
    // Sized from the bytes each pixel produces plus 4,096 spare. For rgb888, 76,800 × 3 + 4,096 =
    // 234,496 bytes.
    std::vector<uint8_t> dst((size_t)frame_pixels * dst_step + 4096);
    for (auto _ : state) {
        switch (shape) {
        case job_shape::whole:
            // cv_rgb888 takes its count in groups of four pixels (19,200 for this frame). Every
            // other whole-frame converter takes the pixel count, 76,800.
            cv_count = convert == cv_rgb888 ? frame_pixels / 4 : frame_pixels;
            cv_src = (const uint8_t *)f.data();
            cv_dst = dst.data();
            convert();
            break;
        case job_shape::planes:
            // Four passes of 19,200 each. Plane p's source starts at pixel p, and its output
            // starts at byte p × 19,200 of the destination.
            for (int32_t p = 0; p < 4; p++) {
                cv_count = frame_pixels / 4;
                cv_src = (const uint8_t *)(f.data() + p);
                cv_dst = dst.data() + p * (frame_pixels / 4);
                convert();
            }
            break;
        case job_shape::rows:
            // 240 passes of one 320-pixel row. Output rows are 1,280 bytes apart, 320 pixels at
            // the four bytes a pixel that raster_2x2 is given.
            for (int32_t r = 0; r < 240; r++) {
                cv_count = 320;
                cv_src = (const uint8_t *)(f.data() + 320 * r);
                cv_dst = dst.data() + 1280 * r;
                convert();
            }
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * frame_bytes);
}
// The last argument is the bytes written per pixel. It only sizes the destination buffer.
BENCHMARK_CAPTURE(BM_convert, gray8, cv_gray8, job_shape::whole, 1);
BENCHMARK_CAPTURE(BM_convert, gray8_planar, cv_gray8_planar, job_shape::planes, 1);
BENCHMARK_CAPTURE(BM_convert, raster_planar, cv_raster_planar, job_shape::planes, 2);
BENCHMARK_CAPTURE(BM_convert, raster_2x2, cv_raster_2x2, job_shape::rows, 4);
BENCHMARK_CAPTURE(BM_convert, rgb555, cv_rgb555, job_shape::whole, 2);
BENCHMARK_CAPTURE(BM_convert, rgb555_x2, cv_rgb555_x2, job_shape::whole, 4);
BENCHMARK_CAPTURE(BM_convert, rgb565, cv_rgb565, job_shape::whole, 2);
BENCHMARK_CAPTURE(BM_convert, rgb565_x2, cv_rgb565_x2, job_shape::whole, 4);
BENCHMARK_CAPTURE(BM_convert, rgb888, cv_rgb888, job_shape::whole, 3);

}  // namespace

BENCHMARK_MAIN();
