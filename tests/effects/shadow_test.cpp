// Shadow effect: set-up, palette and background, motion, the three passes, the wall
// projection, the compose step, the guard blocks and frames after failed set-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "effects/fx_palettes.h"
#include "effects/fx_shadow.h"
#include "engine3d/facelist.h"
#include "engine3d/light.h"
#include "engine3d/raster/poly.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "picture/pal.h"
#include "tests/effects/alloc_fail.h"

namespace {

constexpr uint32_t marker = 0x00ABCDEF;

std::vector<object3d *> objects(scene *s)
{
    std::vector<object3d *> out;
    for (scene_node *n = *s->head; n; n = n->next)
        out.push_back(n->object);
    return out;
}

uint32_t colour(int i)
{
    const uint8_t *p = fx_palettes[0] + 3 * i;
    return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}

class Shadow : public ::testing::Test {
protected:
    void SetUp() override
    {
        alloc_fail_reset();
        fx_shadow_init();
        ASSERT_TRUE(fx_shadow_ready);
        std::vector<object3d *> o = objects(&fx_shadow_scene);
        ASSERT_EQ(o.size(), 3u);
        light = o[0];
        receiver = o[1];
        caster = o[2];
    }
    void TearDown() override
    {
        fx_shadow_free();
        EXPECT_EQ(scene_live_count, 0);
    }
    void passes(double t)
    {
        fx_shadow_place(t);
        fx_shadow_texture_pass();
        fx_shadow_wall_pass();
        fx_shadow_main_pass();
    }
    int count_render(int lo, int hi)
    {
        int n = 0;
        for (int i = 0; i < frame_pixels; i++)
            n += fx_shadow_render[i] >= lo && fx_shadow_render[i] <= hi;
        return n;
    }
    object3d *light = nullptr, *receiver = nullptr, *caster = nullptr;
    std::vector<uint32_t> frame = std::vector<uint32_t>(frame_pixels, marker);
};

TEST_F(Shadow, SetUpBuildsTwoScenesSharingTheirObjects)
{
    EXPECT_EQ(fx_shadow_light, light);
    EXPECT_EQ(light->nverts, 8);
    EXPECT_EQ(receiver->nverts, 270);
    EXPECT_EQ(receiver->nfaces, 516);
    EXPECT_EQ(caster->nverts, 202);
    EXPECT_EQ(caster->nfaces, 400);
    EXPECT_TRUE(fx_shadow_is_receiver(receiver));
    EXPECT_FALSE(fx_shadow_is_receiver(caster));
    EXPECT_FALSE(fx_shadow_is_receiver(light));
    EXPECT_STREQ(caster->name, "piikkipal");
    std::vector<object3d *> seen = objects(&fx_shadow_light_scene);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], receiver);
    EXPECT_EQ(seen[1], caster);
    for (object3d *o : {light, receiver, caster}) {
        EXPECT_EQ(o->tex[0], fx_shadow_texture);
        EXPECT_NE(o->uv, nullptr);
        EXPECT_NE(o->normals, nullptr);
        EXPECT_EQ(o->pos[1], -2000);
    }
    EXPECT_EQ(fx_shadow_scene.cam_pos[2], 74000);
    EXPECT_EQ(fx_shadow_texture, fx_shadow_texture_block + fx_shadow_guard);
    for (int i = 0; i < 3 * fx_shadow_guard; i++)
        ASSERT_EQ(fx_shadow_texture_block[i], 0) << i;
    EXPECT_EQ(poly_target, fx_shadow_render);
    EXPECT_EQ(poly_width, 320);
    EXPECT_EQ(poly_bpp, 8);
}

// The receiver's mapping is read before the light first sees it: it starts at zero.
TEST_F(Shadow, ReceiverMappingStartsAtZero)
{
    for (int32_t k = 0; k < 2 * receiver->nverts; k++)
        ASSERT_EQ(receiver->uv[k], 0) << k;
}

TEST_F(Shadow, PaletteHoldsTheLitRampAndItsThird)
{
    for (int k = 0; k < 384; k++)
        ASSERT_EQ(fx_palettes[0][384 + k], fx_palettes[0][k] / 3) << k;
    for (int i = 2; i < 128; i++) {
        const uint8_t *a = fx_palettes[0] + 3 * (i - 1), *b = fx_palettes[0] + 3 * i;
        EXPECT_LE(a[0] + a[1] + a[2], b[0] + b[1] + b[2]) << i;   // dark to bright
    }
    const uint8_t *dark = fx_palettes[0] + 3, *bright = fx_palettes[0] + 3 * 127;
    EXPECT_LT(dark[0] + dark[1] + dark[2] + 200, bright[0] + bright[1] + bright[2]);
}

TEST_F(Shadow, BackgroundIsTheTitleWithRowZeroBlack)
{
    std::vector<uint8_t> pic(frame_pixels);
    uint8_t pal[768];
    iff_decode(pic_title, pic.data(), pal);
    pal_convert(pic.data(), pal, frame.data(), frame_pixels);
    for (int i = 0; i < frame_pixels; i++)
        ASSERT_EQ(fx_shadow_background[i], i < frame_width ? 0u : frame[i]) << i;
}

// Render index 0 shows the background, halved where the wall is shadowed; any other index
// shows its palette colour.
TEST_F(Shadow, ComposeShowsMeshWallShadowOrBackground)
{
    const struct {
        uint8_t render, wall;
        uint32_t background;
        int want;   // -1: the background, -2: half of it, else the palette entry
    } cases[] = {{0, 0, 0x00FF7F01, -1}, {0, 1, 0x00FF7F01, -2}, {0, 255, 0x00808080, -2},
                 {5, 0, 0x00FF7F01, 5},  {200, 1, 0x00FF7F01, 200}, {129, 7, 0x00102030, 129}};
    const int n = sizeof cases / sizeof cases[0];
    for (int k = 0; k < n; k++) {
        fx_shadow_render[k * 4] = cases[k].render;
        fx_shadow_wall[k * 4] = cases[k].wall;
        fx_shadow_background[k * 4] = cases[k].background;
    }
    fx_shadow_compose(frame.data());
    for (int k = 0; k < n; k++) {
        uint32_t b = cases[k].background;
        uint32_t want = cases[k].want == -1 ? b : cases[k].want == -2 ? (b >> 1) & 0x7F7F7F : colour(cases[k].want);
        EXPECT_EQ(frame[k * 4], want) << k;
    }
    EXPECT_EQ(frame[4], 0x7F3F00u);   // each component halved, truncated
}

// Entry 128 + i is entry i at a third: a receiver pixel under the silhouette is a third as
// bright as the lit pixel of the same shade.
TEST_F(Shadow, ShadowedEntriesAreAThirdOfTheLitOnes)
{
    for (int i = 1; i < 128; i++) {
        uint32_t lit = colour(i), dark = colour(128 + i);
        for (int s = 0; s < 24; s += 8)
            ASSERT_EQ(dark >> s & 255, (lit >> s & 255) / 3) << i;
    }
}

// Light, receiver and caster at tick t: the receiver drops until 127, the caster slides in
// until 255, and the marker follows the light and spins with the caster.
TEST_F(Shadow, MotionReachesTheRestPathsAt127And255)
{
    const struct {
        double t;
        int32_t rx_y, rx_a1, rx_a2;
        int32_t cx, cy, cz, ca0;
        int32_t lx, ly;
    } cases[] = {
        {0, 48800, 110, 0, -43400, -45200, 37000, 0, 13000, 21000},
        {100, 8800, 0, 80, -25705, -28011, 28568, 110, 22008, 17606},
        {126, -1600, -43, 100, 0, 0, 0, 0, 0, 0},
        {127, -2000, -45, 101, 0, 0, 0, 0, 0, 0},
        {254, -2000, -72, 203, 6475, 5079, 36657, 279, 22998, 5470},
        {255, -2000, -71, 204, 6704, 5306, 36698, 280, 22942, 5400},
        {300, -2000, 0, 240, 7567, 5757, 35830, 330, 19719, 2714},
    };
    for (const auto &c : cases) {
        fx_shadow_place(c.t);
        EXPECT_EQ(receiver->pos[0], 0);
        EXPECT_EQ(receiver->pos[1], c.rx_y) << c.t;
        EXPECT_EQ(receiver->pos[2], 1000);
        EXPECT_EQ(receiver->angle[0], 0);
        EXPECT_EQ(receiver->angle[1], c.rx_a1) << c.t;
        EXPECT_EQ(receiver->angle[2], c.rx_a2) << c.t;
        EXPECT_EQ(caster->angle[1], 80);
        for (int a = 0; a < 3; a++)
            EXPECT_EQ(light->angle[a], caster->angle[a]) << c.t;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(light->pos[k], light_pos[k]);
            EXPECT_EQ(fx_shadow_light_scene.cam_pos[k], light_pos[k]);
            EXPECT_EQ(fx_shadow_light_scene.cam_target[k], 0);
        }
        EXPECT_EQ(light_pos[2], 80000);
        if (c.lx == 0)
            continue;   // receiver-only rows
        EXPECT_EQ(caster->pos[0], c.cx) << c.t;
        EXPECT_EQ(caster->pos[1], c.cy) << c.t;
        EXPECT_EQ(caster->pos[2], c.cz) << c.t;
        EXPECT_EQ(caster->angle[0], c.ca0) << c.t;
        EXPECT_EQ(light_pos[0], c.lx) << c.t;
        EXPECT_EQ(light_pos[1], c.ly) << c.t;
    }
}

// From the light: the caster's silhouette as 128 on 0 inside the middle block, the guards
// untouched, and the receiver's mapping taken from the light's view.
TEST_F(Shadow, TexturePassDrawsTheSilhouetteAndMapsTheReceiver)
{
    passes(600);
    int shaded = 0;
    for (int i = 0; i < 65536; i++) {
        ASSERT_TRUE(fx_shadow_texture[i] == fx_shadow_lit || fx_shadow_texture[i] == fx_shadow_shaded) << i;
        shaded += fx_shadow_texture[i] == fx_shadow_shaded;
    }
    EXPECT_GT(shaded, 500);
    for (int i = 0; i < fx_shadow_guard; i++) {
        ASSERT_EQ(fx_shadow_texture_block[i], 0);
        ASSERT_EQ(fx_shadow_texture[65536 + i], 0);
    }
    fx_shadow_place(600);
    fx_shadow_texture_pass();
    ASSERT_NE(receiver->depth, obj_culled);
    for (int32_t k = 0; k < 2 * receiver->nverts; k++)
        ASSERT_EQ(receiver->uv[k], receiver->screen_verts[k]);
}

// With every texel shadowed the receiver uses entries 129..255, with none 1..127; the caster
// is drawn in 1..127 either way.
TEST_F(Shadow, ReceiverPixelsTakeTheirShadeFromTheTexture)
{
    fx_shadow_place(700);
    fx_shadow_texture_pass();
    fx_shadow_wall_pass();
    for (uint8_t texel : {fx_shadow_lit, fx_shadow_shaded}) {
        std::memset(fx_shadow_render, 0, frame_pixels);
        std::memset(fx_shadow_texture, texel, 65536);
        fx_shadow_main_pass();
        EXPECT_GT(count_render(1, 127), 1000);
        EXPECT_EQ(count_render(128, 128), 0);
        if (texel)
            EXPECT_GT(count_render(129, 255), 5000);
        else
            EXPECT_EQ(count_render(129, 255), 0);
    }
}

// Across the show's times the caster shades the receiver and the wall, and the frame shows
// the mesh colours, the background and the halved background.
TEST_F(Shadow, FramesShowTheShadowOnTheReceiverAndTheWall)
{
    int shadowed = 0, halved = 0;
    for (double t = 300; t < 1540; t += 62) {
        passes(t);
        shadowed += count_render(129, 255);
        fx_shadow_compose(frame.data());
        for (int i = 0; i < frame_pixels; i++) {
            if (fx_shadow_render[i])
                continue;
            uint32_t b = fx_shadow_background[i];
            ASSERT_EQ(frame[i], fx_shadow_wall[i] ? (b >> 1) & 0x7F7F7F7F : b);
            halved += fx_shadow_wall[i] != 0;
        }
        fx_shadow_frame(frame.data(), t);
        for (int i = 0; i < frame_pixels; i++) {
            ASSERT_EQ(fx_shadow_render[i], 0);
            ASSERT_EQ(fx_shadow_wall[i], 0);
        }
    }
    EXPECT_GT(shadowed, 1000);
    EXPECT_GT(halved, 1000);
}

TEST_F(Shadow, LightMarkerIsNeverDrawn)
{
    for (double t = 0; t < 800; t += 37) {
        passes(t);
        EXPECT_EQ(light->depth, obj_culled) << t;
    }
}

// A receiver that the light's view culls keeps the mapping of the last frame that saw it.
TEST_F(Shadow, CulledReceiverKeepsItsLastMapping)
{
    fx_shadow_place(600);
    fx_shadow_texture_pass();
    std::vector<int32_t> seen(receiver->uv, receiver->uv + 2 * receiver->nverts);
    fx_shadow_place(900);
    receiver->pos[2] = 300000;   // behind the light
    fx_shadow_texture_pass();
    EXPECT_EQ(receiver->depth, obj_culled);
    EXPECT_EQ(std::vector<int32_t>(receiver->uv, receiver->uv + 2 * receiver->nverts), seen);
    fx_shadow_place(900);
    fx_shadow_texture_pass();
    EXPECT_NE(std::vector<int32_t>(receiver->uv, receiver->uv + 2 * receiver->nverts), seen);
}

// A vertex moves along the ray from the light to the plane z = -10000 and is projected at
// the wall's depth: E = (0, 0, 74000), L = (13000, 21000, 80000) at t = 0, D = 84000.
TEST_F(Shadow, WallProjectionFollowsTheLightRay)
{
    fx_shadow_place(0);
    poly_set_screen(320, 240, 8);
    object3d *o = obj_alloc(4, 1, 0);
    ASSERT_NE(o, nullptr);
    const int32_t in[4][3] = {{0, 0, 0}, {13000, 21000, -50000}, {1000, 2000, 80000}, {0, 0, 95000}};
    std::memcpy(o->cam_verts, in, sizeof in);
    fx_shadow_project(&fx_shadow_scene, o);
    // (0, 0, 0): s = 90000 / 80000, x = -1625, y = -2625.
    EXPECT_EQ(o->cam_verts[0], -1625);
    EXPECT_EQ(o->cam_verts[1], -2625);
    EXPECT_EQ(o->cam_verts[2], -74000);
    EXPECT_EQ(o->screen_verts[0], 38582);
    EXPECT_EQ(o->screen_verts[1], 34560);
    // On the light's axis the vertex stays where it is.
    EXPECT_EQ(o->cam_verts[3], 13000);
    EXPECT_EQ(o->cam_verts[4], 21000);
    EXPECT_EQ(o->cam_verts[5], -124000);
    // At or behind the light's plane the distance counts as 1: far off, but defined.
    EXPECT_EQ(o->cam_verts[6], 13000 + 90000 * (1000 - 13000));
    EXPECT_EQ(o->screen_verts[5], INT32_MAX);
    EXPECT_EQ(o->cam_verts[9], 13000 - 90000 * 13000 > INT32_MIN ? 13000 - 90000 * 13000 : INT32_MIN);
    obj_free(o);
}

// Look-ups that stray before or after the texture read 0 (lit), whatever the texture holds;
// the texture itself is read where the mapping lies on it. The filler carries u with 16
// fraction bits, so u spans -32768..32767 texels and v a row of 0..255: texel indices from
// -32768 to 98047, the ones outside the texture all landing in the zeroed blocks.
TEST_F(Shadow, StrayTexelLookUpsReadLit)
{
    std::memset(fx_shadow_texture, fx_shadow_shaded, 65536);
    poly_target = fx_shadow_render;
    poly_set_mode(6);
    facelist_last_mode = -1;
    poly_set_texture(fx_shadow_texture, 1);
    const struct {
        int32_t u, v;   // whole texels
        uint8_t want;
    } cases[] = {{0, 0, 133},      {100, 200, 133},  {255, 255, 133}, {-300, 255, 133}, {-1, 0, 5},
                 {-1000, 3, 5},    {-32768, 0, 5},   {-300, 1, 5},    {256, 255, 5},
                 {4095, 255, 5},   {4096, 255, 5},   {20000, 200, 5}, {32767, 255, 5}};
    for (const auto &c : cases) {
        std::memset(fx_shadow_render, 0, frame_pixels);
        raster_vertex v[3] = {};
        const int32_t xy[3][2] = {{50, 50}, {150, 50}, {50, 150}};
        for (int k = 0; k < 3; k++) {
            v[k].x = xy[k][0] << 8;
            v[k].y = xy[k][1] << 8;
            v[k].u = c.u * 256 + 128;
            v[k].v = c.v * 256 + 128;
            v[k].intensity = 5 << 8;
        }
        poly_draw(3, v);
        EXPECT_EQ(count_render(1, 255), count_render(c.want, c.want)) << c.u;
        EXPECT_GT(count_render(c.want, c.want), 3000) << c.u;
    }
}

// Every allocation of the set-up made to fail in turn: the frames are black, nothing is
// drawn through a missing buffer or object, and the tear-down frees all.
TEST(ShadowSetUp, FailedAllocationsLeaveBlackFrames)
{
    alloc_fail_reset();
    fx_shadow_init();
    int64_t calls = alloc_calls;
    ASSERT_TRUE(fx_shadow_ready);
    fx_shadow_free();
    ASSERT_GT(calls, 10);

    std::vector<uint32_t> frame(frame_pixels);
    for (int64_t k = 1; k <= calls; k++) {
        alloc_fail_at(k);
        fx_shadow_init();
        alloc_fail_reset();
        std::fill(frame.begin(), frame.end(), marker);
        fx_shadow_frame(frame.data(), 0);
        fx_shadow_frame(frame.data(), 600);
        if (!fx_shadow_ready) {
            for (uint32_t p : frame)
                ASSERT_EQ(p, 0u) << "failed allocation " << k;
        }
        fx_shadow_free();
        EXPECT_EQ(scene_live_count, 0) << k;
    }
}

} // namespace
