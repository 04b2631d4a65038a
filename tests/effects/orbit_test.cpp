// Orbit effect: set-up, the background and its depth, the objects' paths, the overlay runs and
// frames after failed set-ups.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "effects/frameanim.h"
#include "effects/fx_orbit.h"
#include "engine3d/facelist.h"
#include "engine3d/raster/poly.h"
#include "picture/frame.h"
#include "tests/effects/alloc_fail.h"

namespace {

constexpr uint32_t marker = 0x00ABCDEF;

class Orbit : public ::testing::Test {
protected:
    void SetUp() override
    {
        alloc_fail_reset();
        fx_orbit_init();
        ASSERT_TRUE(fx_orbit_ready);
    }
    void TearDown() override
    {
        fx_orbit_free();
        EXPECT_EQ(poly_zbuffer, nullptr);
        EXPECT_EQ(scene_live_count, 0);
    }
    std::vector<uint32_t> frame = std::vector<uint32_t>(frame_pixels, marker);
};

std::vector<object3d *> objects(scene *s)
{
    std::vector<object3d *> out;
    for (scene_node *n = *s->head; n; n = n->next)
        out.push_back(n->object);
    return out;
}

TEST_F(Orbit, SetUpBuildsThirtyThreeObjectsInChains)
{
    EXPECT_EQ(fx_orbit_scene.cam_pos[0], 0);
    EXPECT_EQ(fx_orbit_scene.cam_pos[1], -9000);
    EXPECT_EQ(fx_orbit_scene.cam_pos[2], 40000);
    EXPECT_EQ(fx_orbit_scene.cam_target[2], 128);
    EXPECT_EQ(fx_orbit_scene.cam_focal, 256);
    std::vector<object3d *> o = objects(&fx_orbit_scene);
    ASSERT_EQ(o.size(), 33u);
    const int32_t counts[3][2] = {{8, 12}, {130, 256}, {36, 72}};
    for (int m = 0; m < 3; m++) {
        EXPECT_EQ(o[m]->nverts, counts[m][0]);
        EXPECT_EQ(o[m]->nfaces, counts[m][1]);
        for (int k = 0; k < fx_orbit_copies; k++) {
            const object3d *c = o[3 + m * fx_orbit_copies + k];
            EXPECT_EQ(c->verts, o[m]->verts);
            EXPECT_EQ(c->normals, o[m]->normals);
            EXPECT_NE(c->cam_verts, o[m]->cam_verts);
        }
    }
    EXPECT_NE(o[1]->uv, nullptr);
    for (size_t i = 0; i < o.size(); i++) {
        EXPECT_EQ(o[i]->mode, 8);
        EXPECT_EQ(o[i]->tex[2], fx_orbit_textures[i % 3]);
        EXPECT_NE(o[i]->normals, nullptr);
    }
    EXPECT_EQ(poly_width, 320);
    EXPECT_EQ(poly_height, 240);
    EXPECT_EQ(poly_bpp, 32);
}

// [2] as stored, [1] red and blue exchanged, [0] (R, G, B) -> (G, B, R).
TEST_F(Orbit, TexturesAreTheThreeRecolouringsOfOneMap)
{
    const uint32_t *t0 = (const uint32_t *)fx_orbit_textures[0];
    const uint32_t *t1 = (const uint32_t *)fx_orbit_textures[1];
    const uint32_t *t2 = (const uint32_t *)fx_orbit_textures[2];
    int differ = 0;
    for (int i = 0; i < 65536; i++) {
        uint32_t r = t2[i] >> 16 & 255, g = t2[i] >> 8 & 255, b = t2[i] & 255;
        ASSERT_EQ(t2[i] >> 24, 0u);
        ASSERT_EQ(t1[i], b << 16 | g << 8 | r) << i;
        ASSERT_EQ(t0[i], g << 16 | b << 8 | r) << i;
        differ += t0[i] != t1[i] && t1[i] != t2[i] && t0[i] != t2[i];
    }
    EXPECT_GT(differ, 65536 / 4);   // the map's colours are saturated, so the tints differ
}

// The frame number is (t / 3) mod 51: three ticks a frame, wrapping from 50 to 0 every 153.
TEST_F(Orbit, BackgroundFrameWrapsEvery153Ticks)
{
    const struct {
        int32_t t;
        uint32_t k;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {150, 50}, {152, 50}, {153, 0}, {155, 0}, {156, 1},
                 {306 + 151, 50}, {153 * 40 + 7, 2}};
    std::vector<uint32_t> want(frame_pixels);
    for (const auto &c : cases) {
        std::fill(frame.begin(), frame.end(), marker);
        std::fill(want.begin(), want.end(), marker);
        frameanim_decode(c.k, anim_orbit_bg.data, want.data());
        fx_orbit_background(frame.data(), c.t);
        for (int i = frame_width; i < (frame_height - 2) * frame_width; i++)
            ASSERT_EQ(frame[i], want[i]) << "t " << c.t << " pixel " << i;
    }
}

TEST_F(Orbit, RowsZero238And239AreBlackInEveryFrame)
{
    for (int32_t t : {0, 1, 77, 152, 153, 1000, 9000}) {
        std::fill(frame.begin(), frame.end(), marker);
        fx_orbit_background(frame.data(), t);
        for (int y : {0, 238, 239})
            for (int x = 0; x < frame_width; x++)
                ASSERT_EQ(frame[y * frame_width + x], 0u) << "t " << t << " row " << y;
    }
}

// A quad over a background whose left half is black and right half bright, drawn as the
// engine draws a mode-8 face with the z-buffer: black never hides it, bright hides exactly
// the depths of 40000 and more.
TEST_F(Orbit, BrightBackgroundHidesFacePixelsFrom40000On)
{
    std::vector<uint32_t> tex(tex_texels, 0x123456);
    const struct {
        int32_t depth;
        bool over_bright;
    } cases[] = {{11, true}, {20000, true}, {39999, true}, {40000, false}, {40001, false},
                 {90000, false}};
    for (const auto &c : cases) {
        for (int i = 0; i < frame_pixels; i++)
            frame[i] = i % frame_width < 160 ? 0 : 0x404040;
        fx_orbit_prefill(frame.data());
        poly_target = frame.data();
        poly_set_mode(8 | 32);
        facelist_last_mode = -1;
        poly_set_texture((texture *)tex.data(), 1);
        raster_vertex v[4] = {};
        const int32_t xy[4][2] = {{100, 60}, {220, 60}, {220, 180}, {100, 180}};
        for (int k = 0; k < 4; k++) {
            v[k].x = xy[k][0] << 8;
            v[k].y = xy[k][1] << 8;
            v[k].env_u = v[k].env_v = 128 << 8;
            v[k].depth = c.depth;
        }
        poly_draw(4, v);
        for (int y = 80; y < 160; y++) {
            ASSERT_EQ(frame[y * frame_width + 130], 0x123456u) << c.depth;
            ASSERT_EQ(frame[y * frame_width + 190], c.over_bright ? 0x123456u : 0x404040u) << c.depth;
        }
    }
}

TEST_F(Orbit, PrefillStandsEveryNonBlackPixelAtDepth40000)
{
    for (int i = 0; i < frame_pixels; i++)
        frame[i] = (uint32_t)(i % 3 == 0 ? 0 : i % 3 == 1 ? 1 : 0xFFFFFF);
    fx_orbit_prefill(frame.data());
    for (int i = 0; i < frame_pixels; i++)
        ASSERT_EQ(poly_zbuffer[i], i % 3 == 0 ? 0xFFFFFFFFu : 0x9C4000u) << i;
}

// After a whole frame no pixel over a non-black background holds a depth beyond 40000.
TEST_F(Orbit, FramesDrawObjectsOnlyWhereTheBackgroundAllows)
{
    std::vector<uint32_t> bg(frame_pixels);
    int drawn_over_head = 0, hidden_far = 0;
    for (int32_t t = 8700; t < 9700; t += 97) {
        fx_orbit_background(bg.data(), t);
        fx_orbit_frame(frame.data(), t);
        for (int i = 0; i < frame_pixels; i++) {
            if (bg[i]) {
                ASSERT_LE(poly_zbuffer[i], fx_orbit_bg_depth) << "t " << t << " pixel " << i;
            }
            drawn_over_head += bg[i] && poly_zbuffer[i] < fx_orbit_bg_depth;
        }
        for (object3d *o : objects(&fx_orbit_scene))
            hidden_far += o->depth != obj_culled && o->depth > 42000;
    }
    EXPECT_GT(drawn_over_head, 0);
    EXPECT_GT(hidden_far, 0);   // objects do pass behind the head
}

// Object i at tick t: x = r cos a, z = r sin a, y = 900 cos(t / 32 + 4.4 i), angle[0] =
// 3.1 x ((i + 2) t / n), angle[1] = 2.3 t, with a = t / 128 + i and r = 2500 sin(0.02 t +
// 76800) + 9400.
TEST_F(Orbit, ObjectsFollowTheirOrbitsFromTAlone)
{
    const struct {
        int i;
        int32_t t;
        int32_t x, y, z, a0, a1;
    } cases[] = {{0, 0, 10864, 900, 0, 0, 0},
                 {1, 0, 5870, -276, 9142, 0, 0},
                 {5, 300, 5001, 899, 8936, 195, 690},
                 {32, 1000, -6117, -666, 10145, 3193, 2300}};
    std::vector<object3d *> o = objects(&fx_orbit_scene);
    for (int32_t first : {0, 1000, 300}) {   // any order of frames gives the same places
        fx_orbit_place(first);
        for (const auto &c : cases) {
            fx_orbit_place(c.t);
            EXPECT_EQ(o[c.i]->pos[0], c.x) << c.i << " at " << c.t;
            EXPECT_EQ(o[c.i]->pos[1], c.y) << c.i << " at " << c.t;
            EXPECT_EQ(o[c.i]->pos[2], c.z) << c.i << " at " << c.t;
            EXPECT_EQ(o[c.i]->angle[0], c.a0) << c.i << " at " << c.t;
            EXPECT_EQ(o[c.i]->angle[1], c.a1) << c.i << " at " << c.t;
            EXPECT_EQ(o[c.i]->angle[2], 0);
        }
    }
}

// With ten objects fewer the spin of object 0 at t = 100 is 3.1 x (200 / 23) = 24, not
// 3.1 x (200 / 33) = 18.
TEST_F(Orbit, SpinRatesFollowTheObjectCount)
{
    fx_orbit_place(100);
    EXPECT_EQ(objects(&fx_orbit_scene)[0]->angle[0], 18);
    std::vector<object3d *> o = objects(&fx_orbit_scene);
    for (size_t k = 23; k < o.size(); k++) {
        scene_remove_object(&fx_orbit_scene, o[k]);
        obj_free(o[k]);
    }
    ASSERT_EQ(fx_orbit_scene.count, 23);
    fx_orbit_place(100);
    EXPECT_EQ(o[0]->angle[0], 24);
    EXPECT_EQ(o[22]->angle[0], (int32_t)(3.1 * (24 * 100 / 23)));
}

// A synthetic overlay: each row lists its non-zero columns.
TEST_F(Orbit, OverlayRunsStopAtTheFirstTransparentPixel)
{
    const uint32_t c = 0x00C0C0C0;
    struct row_case {
        int y;
        int left_run;    // non-zero columns from 0 (then one 0, then non-zero to column 150)
        int right_run;   // non-zero columns from 319 leftwards
        int want_left;   // columns copied from the left
        int want_right;  // columns copied from the right
    } cases[] = {
        {1, 60, 40, 0, 0},       // rows 0 to 2 are not touched
        {3, 42, 0, 42, 0},       // first left row
        {100, 0, 30, 0, 0},      // column 0 transparent: nothing on the left; no right pass above 200
        {199, 106, 48, 106, 0},
        {200, 80, 48, 80, 48},   // first right row
        {220, 0, 48, 0, 48},
        {230, 80, 0, 80, 0},     // column 319 transparent: nothing on the right
        {239, 0, 319, 0, 319},   // the right pass stops at column 1
    };
    std::memset(fx_orbit_overlay, 0, frame_bytes);
    for (const row_case &r : cases) {
        uint32_t *row = fx_orbit_overlay + r.y * frame_width;
        for (int x = 0; x < r.left_run; x++)
            row[x] = c;
        for (int x = r.left_run + 1; x < 150 && r.left_run; x++)
            row[x] = c + 1;   // after the gap: never copied
        for (int x = 0; x < r.right_run; x++)
            row[319 - x] = c;
        if (r.y == 239)
            row[0] = 0;
    }
    fx_orbit_lay_overlay(frame.data());
    for (const row_case &r : cases)
        for (int x = 0; x < frame_width; x++) {
            bool copied = x < r.want_left || x >= frame_width - r.want_right;
            ASSERT_EQ(frame[r.y * frame_width + x], copied ? c : marker) << "row " << r.y << " col " << x;
        }
}

// The built-in overlay has the runs the frame relies on: 42 to 106 pixels from the left in
// rows 3 to 239, at most 48 from the right in rows 200 to 239, never edge to edge.
TEST_F(Orbit, BuiltInOverlayRunsHaveTheirLengths)
{
    for (int y = 3; y < frame_height; y++) {
        const uint32_t *row = fx_orbit_overlay + y * frame_width;
        int left = 0, right = 0;
        while (left < frame_width && row[left])
            left++;
        while (right < frame_width && row[frame_width - 1 - right])
            right++;
        EXPECT_GE(left, 42) << y;
        EXPECT_LE(left, 106) << y;
        if (y >= 200) {
            EXPECT_LE(right, 48) << y;
        }
    }
}

// Every allocation of the set-up made to fail in turn: the frames the timeline still asks
// for are black or whole, never drawn through a missing buffer, and the tear-down frees all.
TEST(OrbitSetUp, FailedAllocationsLeaveBlackFrames)
{
    alloc_fail_reset();
    fx_orbit_init();
    int64_t calls = alloc_calls;
    ASSERT_TRUE(fx_orbit_ready);
    fx_orbit_free();
    ASSERT_GT(calls, 10);

    std::vector<uint32_t> frame(frame_pixels);
    int black = 0, fewer = 0;
    for (int64_t k = 1; k <= calls; k++) {
        alloc_fail_at(k);
        fx_orbit_init();
        alloc_fail_reset();
        std::fill(frame.begin(), frame.end(), marker);
        fx_orbit_frame(frame.data(), 9000);
        fx_orbit_frame(frame.data(), 9001);
        if (!fx_orbit_ready) {
            black++;
            for (uint32_t p : frame)
                ASSERT_EQ(p, 0u) << "failed allocation " << k;
        } else {
            fewer += fx_orbit_scene.count < 33;   // only a copy failed: its chain ends early
        }
        fx_orbit_free();
        EXPECT_EQ(poly_zbuffer, nullptr) << k;
        EXPECT_EQ(scene_live_count, 0) << k;
    }
    EXPECT_GT(black, 0);
    EXPECT_GT(fewer, 0);
}

} // namespace
