// Random polygons of every mode at both depths and many target sizes never write outside the
// target (the sanitizer build also watches the texture, z-buffer and table reads).
#include <random>

#include "raster_fixture.h"

namespace {

class RandomTest : public RasterTest {};

// A quarter of results are any 32-bit value and a quarter lie in -16384..49151. The rest lie in
// -span/8 up to just under 7/8 of span. For x with span = 2w x 256, that is from a quarter of the
// width left of the target to 1.75 widths across, in 8.8 pixels.
int32_t random_word(std::mt19937 &rng, int32_t span)
{
    switch (rng() % 4) {
    case 0:
        return (int32_t)rng();   // anything at all
    case 1:
        return (int32_t)(rng() % 65536) - 16384;
    default:
        return (int32_t)(rng() % (uint32_t)span) - span / 8;
    }
}

TEST_F(RandomTest, RandomPolygonsStayInsideTheTarget)
{
    // A fixed seed makes every run draw the same polygons.
    std::mt19937 rng(20240611);
    // Mode words with no filler entry, added to every entry of poly_filler_table.
    std::vector<raster_mode> modes = {0, 3, 32, 64, 128, 141, 255};
    for (const poly_filler_entry &e : poly_filler_table)
        modes.push_back(e.mode);
    for (int round = 0; round < 600; round++) {
        int bits = rng() % 2 ? 8 : 32;
        int w = 1 + rng() % 40, h = 1 + rng() % 30;
        // Every 100th round uses a 640 x 480 target in place of the small random size.
        if (round % 100 == 0) {
            w = 640;
            h = 480;
        }
        target(w, h, bits);
        poly_tex1 = poly_tex2 = make_texture(bits, [](int u, int v) { return (uint32_t)(u * 3 + v); });
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        for (int p = 0; p < 8; p++) {
            raster_vertex v[6];
            // Between 1 and 6 vertices, so single-vertex and two-vertex polygons are drawn too.
            int n = 1 + rng() % 6;
            for (int i = 0; i < n; i++) {
                v[i].x = random_word(rng, w * 2 * 256);
                v[i].y = random_word(rng, h * 2 * 256);
                v[i].u = random_word(rng, 65536);
                v[i].v = random_word(rng, 65536);
                v[i].env_u = random_word(rng, 65536);
                v[i].env_v = random_word(rng, 65536);
                v[i].intensity = random_word(rng, 65536);
                v[i].depth = random_word(rng, 1 << 20);
            }
            poly_set_mode(modes[rng() % modes.size()]);
            poly_draw(n, v);
        }
        // Bump composition runs only on 8-bit targets.
        if (bits == 8)
            poly_bump_compose();
        // The guard bands are checked once a round, after all eight polygons.
        ASSERT_TRUE(guards_intact()) << "round " << round;
        poly_zbuffer_enable(0);
    }
}

}   // namespace
