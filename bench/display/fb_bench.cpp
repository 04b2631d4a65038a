// Presenting the mode's screen on a framebuffer (memory standing in for the device) beside a
// memcpy of the bytes that the present writes: the 4:3 picture of each screen size.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"
#include "platform/vga_fb.h"

namespace {

// The benchmarks set modes: they never reach the machine's framebuffer.
const bool fb_bench_no_device = (vga_fb_device = "/nonexistent/fb0", true);

// Screen sizes with their usual layouts: xrgb32, rgb565, bgr24, xrgb32.
const vga_fb_format fb_screens[] = {
    {4, 1920 * 4, 1920, 1080, 16, 8, 8, 8, 0, 8},
    {2, 1024 * 2, 1024, 768, 11, 5, 5, 6, 0, 5},
    {3, 1280 * 3, 1280, 1024, 0, 8, 8, 8, 16, 8},
    {4, 640 * 4, 640, 480, 16, 8, 8, 8, 0, 8},
};

int64_t fb_picture_bytes(const vga_fb_format &f)
{
    vga_fb_rect r = vga_fb_picture(f.width, f.height);
    return (int64_t)r.width * r.height * f.bytes_per_pixel;
}

void BM_fb_memcpy(benchmark::State &state, int screen)
{
    int64_t bytes = fb_picture_bytes(fb_screens[screen]);
    std::vector<uint8_t> src(bytes, 0x5A), dst(bytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The mode of a menu key set and a frame shown in it, then its screen presented again and again.
void BM_fb_present(benchmark::State &state, int screen, char key)
{
    const vga_fb_format &f = fb_screens[screen];
    const vid_key *k = nullptr;
    for (const vid_key &e : vid_keys)
        if (e.key == key)
            k = &e;
    vga_setmode(k->mode);
    vid_page = 0;
    vid_page_size = k->page_size;
    vid_install(k->set_id);
    std::vector<uint32_t> frame(320 * 240);
    uint32_t seed = 99;
    for (uint32_t &p : frame) {
        seed = seed * 1664525u + 1013904223u;
        p = seed >> 8 & 0xFFFFFF;
    }
    vid_show(frame.data());
    std::vector<uint8_t> fb((size_t)f.line_bytes * f.height);
    for (auto _ : state) {
        vga_fb_scale(fb.data(), &f);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * fb_picture_bytes(f));
    vga_setmode(TEXT);
}

#define FB_BENCH(screen, name)                                                        \
    BENCHMARK_CAPTURE(BM_fb_memcpy, name##_memcpy_of_the_picture, screen);             \
    BENCHMARK_CAPTURE(BM_fb_present, name##_key7_320x200x32, screen, '7');             \
    BENCHMARK_CAPTURE(BM_fb_present, name##_key2_320x240_grey_planar, screen, '2');    \
    BENCHMARK_CAPTURE(BM_fb_present, name##_key3_360x480_raster_planar, screen, '3');  \
    BENCHMARK_CAPTURE(BM_fb_present, name##_keyA_640x480x16, screen, 'A')

FB_BENCH(0, fb1920x1080x32);
FB_BENCH(1, fb1024x768x16);
FB_BENCH(2, fb1280x1024x24);
FB_BENCH(3, fb640x480x32);

}  // namespace
