// Bounce effect: the ball's hops, the hopper and the background switching at rest, the render
// window of rows 0 to 154, keyed-out texels, and set-ups that fail part-way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "effects/fx_bounce.h"
#include "effects/fx_palettes.h"
#include "picture/frame.h"

namespace {

struct bounce_live {
    bounce_live() { result = fx_bounce_init(); }
    ~bounce_live() { fx_bounce_free(); }
    int32_t result;
};

object3d *hopper()
{
    return (*fx_bounce_scene.head)->next->object;
}

std::vector<uint32_t> frame_at(int32_t t)
{
    std::vector<uint32_t> f(frame_pixels, 0xDEADBEEF);
    fx_bounce_frame(f.data(), t);
    return f;
}

TEST(Bounce, BallHeightsOverTheHops)
{
    struct height_case {
        int32_t t, h;
    };
    // Peaks, floor touches on both ticks of each, the last tick of motion and the rest.
    for (height_case c : {height_case{0, 8127}, {155, 5910}, {310, 3694}, {465, 1478}, {77, 419}, {78, 419},
                          {232, 419}, {233, 419}, {387, 419}, {388, 419}, {538, 526}, {539, 420}, {5000, 420}}) {
        EXPECT_EQ(fx_bounce_height(c.t), c.h) << c.t;
    }
}

TEST(Bounce, SetsUpTwoTexturedTwoSidedMeshes)
{
    bounce_live b;
    ASSERT_EQ(b.result, 0);
    ASSERT_EQ(fx_bounce_scene.count, 2);
    ASSERT_EQ(fx_bounce_ball, (*fx_bounce_scene.head)->object);
    EXPECT_EQ(fx_bounce_ball->nverts, 408);
    EXPECT_EQ(hopper()->nverts, 130);
    for (object3d *o : {fx_bounce_ball, hopper()}) {
        EXPECT_EQ(o->mode, 140);
        EXPECT_EQ(o->tex[0], fx_bounce_front);
        EXPECT_EQ(o->tex[1], fx_bounce_back);
        EXPECT_EQ(o->tex[2], fx_bounce_env);
        EXPECT_EQ(o->pos[0], 890);
    }
    for (int k = 0; k < 14; k++)
        EXPECT_EQ(fx_bounce_ball->uv[2 * (12 + 24 * k) + 1], 0) << k;
    // Shaded texels are group starts; the palette's entry 16s + c lights colour 4s by light c.
    for (int i = 0; i < 65536; i++) {
        ASSERT_EQ(fx_bounce_front[i] % 16, 0) << i;
        ASSERT_EQ(fx_bounce_back[i] % 16, 0) << i;
        ASSERT_LE(fx_bounce_env[i], 14) << i;
    }
    for (int s = 0; s < 16; s++)
        for (int c = 0; c < 16; c++)
            for (int k = 0; k < 3; k++)
                ASSERT_EQ(fx_bounce_palette[3 * (16 * s + c) + k],
                          ((fx_palettes[2][3 * 4 * s + k] + 255) * fx_palettes[1][3 * c + k]) >> 9);
}

// At 538 the ball is still in the air and the hopper parked above the picture; at 539 the ball
// rests, the hopper hops and the second background shows.
TEST(Bounce, HopperAndBackgroundSwitchAtRest)
{
    bounce_live b;
    ASSERT_EQ(b.result, 0);
    std::vector<uint32_t> before = frame_at(538);
    EXPECT_EQ(fx_bounce_ball->pos[1], 526);
    EXPECT_EQ(hopper()->pos[1], 8000);
    std::vector<uint32_t> after = frame_at(539);
    EXPECT_EQ(fx_bounce_ball->pos[1], 420);
    EXPECT_EQ(hopper()->pos[1], (int32_t)(std::fabs(760 * std::sin(539 * M_PI / 64)) + 1750));
    EXPECT_EQ(hopper()->angle[2], 3 * 539);
    EXPECT_EQ(hopper()->angle[1], 539);
    for (int p = 155 * frame_width; p < frame_pixels; p++) {
        ASSERT_EQ(before[p], fx_bounce_bg1[p]) << p;
        ASSERT_EQ(after[p], fx_bounce_bg2[p]) << p;
    }
    EXPECT_NE(std::memcmp(fx_bounce_bg1, fx_bounce_bg2, frame_bytes), 0);
    frame_at(600);
    EXPECT_GE(hopper()->pos[1], 1750);
    EXPECT_LE(hopper()->pos[1], 2510);
    // The ball's wobble and spin.
    frame_at(64);
    EXPECT_EQ(fx_bounce_ball->angle[1], (int32_t)(2.1 * 64));
    EXPECT_EQ(fx_bounce_ball->angle[2], 23);
    EXPECT_EQ(fx_bounce_ball->angle[0], 53);
}

// The resting ball's bottom meets the edge of the render window.
TEST(Bounce, RestingBallReachesTheFloorLine)
{
    bounce_live b;
    ASSERT_EQ(b.result, 0);
    for (int32_t t : {77, 539, 700}) {
        SCOPED_TRACE(t);
        frame_at(t);
        int lowest = -1;
        for (int p = 0; p < frame_pixels; p++)
            if (fx_bounce_render[p])
                lowest = p / frame_width;
        EXPECT_GE(lowest, 150);
        EXPECT_LE(lowest, 162);
    }
}

// Rendered pixels in row 155 and below never reach the frame; the render is cleared every frame.
TEST(Bounce, RenderShowsInRowsAboveTheFloorOnly)
{
    bounce_live b;
    ASSERT_EQ(b.result, 0);
    fx_bounce_scene.cam_pos[2] = 4000; // close up: the resting ball spans the floor line
    std::vector<uint32_t> f = frame_at(539);
    int below = 0, above = 0;
    for (int p = 0; p < frame_pixels; p++) {
        if (p >= 155 * frame_width) {
            below += fx_bounce_render[p] != 0;
            ASSERT_EQ(f[p], fx_bounce_bg2[p]) << p;
        } else if (fx_bounce_render[p]) {
            above++;
            ASSERT_EQ(f[p], fx_bounce_colour[p]) << p;
        } else {
            ASSERT_EQ(f[p], fx_bounce_bg2[p]) << p;
        }
    }
    EXPECT_GT(below, 1000);
    EXPECT_GT(above, 1000);

    fx_bounce_scene.cam_pos[2] = 16000;
    std::vector<uint8_t> alone;
    frame_at(100);
    alone.assign(fx_bounce_render, fx_bounce_render + frame_pixels);
    std::vector<uint32_t> first = frame_at(100);
    frame_at(0);
    std::vector<uint32_t> again = frame_at(100);
    EXPECT_EQ(std::vector<uint8_t>(fx_bounce_render, fx_bounce_render + frame_pixels), alone);
    EXPECT_EQ(again, first);
}

// A main texel of stored index 0 to 3 (shaded to 0) leaves the background visible.
TEST(Bounce, KeyedOutTexelsShowTheBackground)
{
    bounce_live b;
    ASSERT_EQ(b.result, 0);
    std::memset(fx_bounce_front, 0, 65536 + 4096);
    std::memset(fx_bounce_back, 0, 65536 + 4096);
    std::vector<uint32_t> f = frame_at(0);
    for (int p = 0; p < frame_pixels; p++)
        ASSERT_EQ(f[p], fx_bounce_bg1[p]) << p;
}

int bounce_alloc_calls, bounce_alloc_fail_at;
void *failing_alloc(size_t n)
{
    return bounce_alloc_calls++ == bounce_alloc_fail_at ? nullptr : std::malloc(n);
}

TEST(Bounce, FailedSetUpDrawsBlack)
{
    std::vector<uint8_t> cut(mesh_bounce_ball.data, mesh_bounce_ball.data + 300);
    const asset_ref cut_ref{cut.data(), (uint32_t)cut.size()};
    struct fail_case {
        const char *what;
        const asset_ref *ball;
        const asset_ref *hopper;
        int alloc_fail_at;
    };
    const fail_case cases[] = {
        {"ball cut short", &cut_ref, &mesh_bounce_hopper, -1},
        {"hopper cut short", &mesh_bounce_ball, &cut_ref, -1},
        {"meshes without mapping", &mesh_box, &mesh_box, -1},
        {"first background", &mesh_bounce_ball, &mesh_bounce_hopper, 0},
        {"picture", &mesh_bounce_ball, &mesh_bounce_hopper, 2},
        {"render buffer", &mesh_bounce_ball, &mesh_bounce_hopper, 3},
        {"colour buffer", &mesh_bounce_ball, &mesh_bounce_hopper, 4},
    };
    for (const fail_case &c : cases) {
        SCOPED_TRACE(c.what);
        fx_bounce_ball_file = c.ball;
        fx_bounce_hopper_file = c.hopper;
        bounce_alloc_calls = 0;
        bounce_alloc_fail_at = c.alloc_fail_at;
        fx_bounce_alloc = failing_alloc;
        EXPECT_EQ(fx_bounce_init(), -1);
        fx_bounce_ball_file = &mesh_bounce_ball;
        fx_bounce_hopper_file = &mesh_bounce_hopper;
        fx_bounce_alloc = std::malloc;
        std::vector<uint32_t> f = frame_at(100);
        for (int i = 0; i < frame_pixels; i++)
            ASSERT_EQ(f[i], 0u) << i;
        fx_bounce_free();
    }
    bounce_live b;
    EXPECT_EQ(b.result, 0);
}

} // namespace
