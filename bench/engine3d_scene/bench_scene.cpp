// Radix sort of face keys against std::sort, and the per-frame transform and listing of a
// 10,000-face mesh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine3d/facelist.h"
#include "engine3d/transform.h"

namespace {

constexpr int bench_keys = 30000;

std::vector<uint32_t> bench_face_keys()
{
    std::mt19937 rng(1);
    std::vector<uint32_t> keys(bench_keys);
    for (uint32_t &k : keys)
        k = rng() & 0xFFFFFF;  // face keys fill the 24 sorted bits at most
    return keys;
}

void BM_rsort_pairs(benchmark::State &state)
{
    std::vector<uint32_t> keys = bench_face_keys();
    std::vector<rsort_pair> work(2 * keys.size());
    for (auto _ : state) {
        rsort_pair *r = rsort_pairs((uint32_t)keys.size(), keys.data(), work.data(), 3);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * bench_keys);
}
BENCHMARK(BM_rsort_pairs);

void BM_std_sort_pairs(benchmark::State &state)
{
    std::vector<uint32_t> keys = bench_face_keys();
    std::vector<rsort_pair> pairs(keys.size());
    for (auto _ : state) {
        for (uint32_t i = 0; i < keys.size(); i++)
            pairs[i] = {keys[i], i};
        std::sort(pairs.begin(), pairs.end(),
                  [](const rsort_pair &a, const rsort_pair &b) { return a.key < b.key; });
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetItemsProcessed(state.iterations() * bench_keys);
}
BENCHMARK(BM_std_sort_pairs);

// A sphere of 51 rings of 101 vertices: 50 x 100 quads, each split into two triangles.
object3d *bench_sphere()
{
    const int rings = 51, segs = 101;
    object3d *o = obj_alloc(rings * segs, 2 * (rings - 1) * (segs - 1), 0);
    for (int r = 0; r < rings; r++) {
        double lat = M_PI * r / (rings - 1);
        for (int s = 0; s < segs; s++) {
            double lon = 2 * M_PI * s / (segs - 1);
            int32_t *v = o->verts + 3 * (r * segs + s);
            v[0] = (int32_t)(2000 * std::sin(lat) * std::cos(lon));
            v[1] = (int32_t)(2000 * std::sin(lat) * std::sin(lon));
            v[2] = (int32_t)(2000 * std::cos(lat));
        }
    }
    int32_t *f = o->faces;
    for (int r = 0; r + 1 < rings; r++) {
        for (int s = 0; s + 1 < segs; s++) {
            int32_t a = r * segs + s, b = a + 1, c = a + segs, d = c + 1;
            const int32_t tri[8] = {a, b, c, -1, b, d, c, -1};
            std::copy(tri, tri + 8, f);
            f += 8;
        }
    }
    obj_finish(o);
    return o;
}

struct bench_scene_state {
    scene s;
    object3d *o;
    bench_scene_state()
    {
        scene_init(&s);
        s.cam_pos[1] = -12000;
        s.cam_target[2] = 0;
        o = bench_sphere();
        o->mode = 8;
        scene_add_object(&s, o);
    }
    ~bench_scene_state()
    {
        scene_free_objects(&s);
        scene_free(&s);
    }
};

// One frame's engine work for the mesh: cull, rotate (vertices and normals), camera
// transform, projection and listing of the front faces.
void BM_transform_and_list(benchmark::State &state)
{
    bench_scene_state b;
    int32_t listed = 0;
    for (auto _ : state) {
        b.o->angle[0] = (b.o->angle[0] + 3) & 1023;
        scene_cull(&b.s);
        obj_rotate(b.o);
        scene_transform_object(&b.s, b.o);
        listed = facelist_add(b.o);
    }
    state.counters["listed"] = listed;
    state.SetItemsProcessed(state.iterations() * b.o->nfaces);
}
BENCHMARK(BM_transform_and_list);

// The same plus sorting and building the raster vertices of every listed face.
void BM_scene_render(benchmark::State &state)
{
    bench_scene_state b;
    for (auto _ : state) {
        b.o->angle[0] = (b.o->angle[0] + 3) & 1023;
        scene_render(&b.s);
    }
    state.SetItemsProcessed(state.iterations() * b.o->nfaces);
}
BENCHMARK(BM_scene_render);

}  // namespace

BENCHMARK_MAIN();
