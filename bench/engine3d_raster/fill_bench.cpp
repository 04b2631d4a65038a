// Fill rate: pixels a second of every span filler on a 320 x 240 target, squares of a few sizes,
// beside a memset of the same rows.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine3d/raster/poly_fill.h"

namespace {

constexpr int bench_w = 320, bench_h = 240;

struct BenchMode {
    const char *name;
    raster_mode mode;
    int bits;
};

const BenchMode bench_modes[] = {
    {"flat8", 1, 8},          {"gouraud8", 2, 8},   {"tex8", 4, 8},       {"tex8_shade", 6, 8},
    {"tex8_env", 12, 8},      {"bump8", 16, 8},     {"tex8_z", 36, 8},    {"ptex8", 68, 8},
    {"ptex8_z", 100, 8},      {"tex8_env_key", 140, 8}, {"tex32", 4, 32}, {"tex32_z", 40, 32},
    {"ptex32", 72, 32},
};

std::vector<uint8_t> bench_target(bench_w *bench_h * 4);

// A size x size square in the middle of the target, texture coordinates spread over the map,
// depth (z-buffer modes: camera units, perspective: x 256) nearer on the left.
void bench_square(int size, int depth, raster_vertex v[4])
{
    int x0 = (bench_w - size) / 2, y0 = (bench_h - size) / 2;
    const int xs[4] = {x0, x0 + size, x0 + size, x0};
    const int ys[4] = {y0, y0, y0 + size, y0 + size};
    for (int i = 0; i < 4; i++) {
        v[i] = raster_vertex{};
        v[i].x = xs[i] * 256;
        v[i].y = ys[i] * 256;
        v[i].u = v[i].env_u = (xs[i] - x0) * 255 * 256 / size / 2 + 60 * 256;
        v[i].v = v[i].env_v = (ys[i] - y0) * 255 * 256 / size / 2 + 60 * 256;
        v[i].intensity = 0x380 + (xs[i] - x0) * 0x800 / size;
        v[i].depth = depth + (i == 0 || i == 3 ? 0 : depth / 4);
    }
}

void bench_fill(benchmark::State &state, BenchMode m)
{
    int size = (int)state.range(0);
    texture *tex = tex_alloc(m.bits);
    for (int i = 0; i < tex_texels * (m.bits / 8); i++)
        tex[i] = (uint8_t)(i * 13 + (i >> 9));
    poly_target = bench_target.data();
    poly_set_screen(bench_w, bench_h, m.bits);
    poly_zbuffer_enable(1);
    poly_set_texture(tex, 1);
    poly_set_texture(tex, 2);
    poly_set_mode(m.mode);
    int depth = 0;
    raster_vertex v[4];
    for (auto _ : state) {
        // Each square a little nearer than the last, so the z-buffer lets it through: integer
        // words start at the farthest value, float words (1 / distance) at 0.
        if (--depth < 1000000) {
            depth = 4000000;
            memset(poly_zbuffer, m.mode == 100 ? 0 : 0xFF, bench_w * bench_h * 4);
        }
        bench_square(size, depth, v);
        poly_draw(4, v);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
    poly_zbuffer_enable(0);
    tex_free(tex);
}

void bench_memset(benchmark::State &state, int bytes_per_pixel)
{
    int size = (int)state.range(0);
    int x0 = (bench_w - size) / 2, y0 = (bench_h - size) / 2;
    uint8_t value = 0;
    for (auto _ : state) {
        for (int y = y0; y < y0 + size; y++)
            memset(bench_target.data() + ((size_t)y * bench_w + x0) * bytes_per_pixel, value, (size_t)size * bytes_per_pixel);
        value++;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * size * size);
}

int bench_register()
{
    const int sizes[] = {16, 64, 200};
    for (int bytes : {1, 4}) {
        auto *b = benchmark::RegisterBenchmark(bytes == 1 ? "memset8" : "memset32", bench_memset, bytes);
        for (int s : sizes)
            b->Arg(s);
    }
    for (const BenchMode &m : bench_modes) {
        auto *b = benchmark::RegisterBenchmark(m.name, bench_fill, m);
        for (int s : sizes)
            b->Arg(s);
    }
    return 0;
}

const int bench_registered = bench_register();

}   // namespace
