// Keyframed camera: the TCB spline and the camera placed along three key tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine3d/kf_camera.h"

namespace {

struct spline_case {
    const char *what;
    float p0, p1, p2, p3, t, want;
};

TEST(KfSpline, CatmullRomValues)
{
    const spline_case cases[] = {
        {"all equal, t 0.3", 7, 7, 7, 7, 0.3f, 7},
        {"all equal, t 1.7", -4, -4, -4, -4, 1.7f, -4},
        {"t 0 gives p1", 3, 5, 11, 2, 0.0f, 5},
        {"t 1 gives p2", 3, 5, 11, 2, 1.0f, 11},
        {"step, middle", 0, 0, 10, 10, 0.5f, 5},
        // k3 = -5, k2 = 10, k1 = 5, k0 = 0: -5/8 + 10/4 + 5/2
        {"uneven, t 0.5", 0, 0, 10, 20, 0.5f, 4.375f},
        // Line: the tangents follow it, so the curve stays on it.
        {"line, t 0.25", 0, 10, 20, 30, 0.25f, 12.5f},
        // Past the segment the cubic is extrapolated: line at t 2 gives 30.
        {"line, t 2", 0, 10, 20, 30, 2.0f, 30},
    };
    for (const spline_case &c : cases) {
        float p0 = c.p0, p1 = c.p1, p2 = c.p2, p3 = c.p3, out = -1;
        kf_spline(&p0, &p1, &p2, &p3, &out, c.t, 1);
        EXPECT_FLOAT_EQ(out, c.want) << c.what;
    }
}

TEST(KfSpline, ComponentsAreIndependent)
{
    const float p0[3] = {0, 5, 0}, p1[3] = {0, 5, 10}, p2[3] = {10, 5, 20}, p3[3] = {10, 5, 30};
    float out[3];
    kf_spline(p0, p1, p2, p3, out, 0.5f, 3);
    EXPECT_FLOAT_EQ(out[0], 5);
    EXPECT_FLOAT_EQ(out[1], 5);
    EXPECT_FLOAT_EQ(out[2], 15);
}

// A track of position keys (frame, x, y, z), roll keys (frame, roll) and target keys.
struct kf_fixture {
    std::vector<int32_t> pos, roll, target;
    kf_camera_track track{};
    scene s{};

    kf_fixture(int32_t first, int32_t last, std::vector<int32_t> p, std::vector<int32_t> r,
               std::vector<int32_t> t)
        : pos(p), roll(r), target(t)
    {
        track = {first, last, (int32_t)pos.size() / 4, pos.data(), (int32_t)roll.size() / 2,
                 roll.data(), (int32_t)target.size() / 4, target.data()};
        s.cam_pos[0] = s.cam_pos[1] = s.cam_pos[2] = 777;
        s.cam_target[0] = s.cam_target[1] = s.cam_target[2] = 777;
        s.cam_angle[0] = 1, s.cam_angle[1] = 2, s.cam_angle[2] = 777;
        s.cam_focal = 256;
    }
};

kf_fixture kf_square()
{
    // A closed path: the last key equals the first.
    return kf_fixture(0, 30,
                      {0, 100, 0, 0, 10, 0, 100, 0, 20, -100, 0, 0, 30, 100, 0, 0},
                      {0, 0, 15, 256, 30, 0},
                      {0, 0, 0, 50, 10, 0, 0, 60, 20, 0, 0, 70, 30, 0, 0, 50});
}

TEST(KfCamera, RefusesOutsideTheRangeAndLeavesTheCamera)
{
    kf_fixture f = kf_square();
    for (double pct : {-0.001, 100.001, -50.0}) {
        EXPECT_EQ(kf_camera_eval(&f.s, &f.track, pct), 1) << pct;
        EXPECT_EQ(f.s.cam_pos[0], 777);
        EXPECT_EQ(f.s.cam_angle[2], 777);
        EXPECT_EQ(f.s.cam_target[2], 777);
    }
    kf_fixture empty(12, 12, {12, 1, 2, 3}, {12, 4}, {12, 5, 6, 7});
    for (double pct : {0.0, 50.0, 100.0})
        EXPECT_EQ(kf_camera_eval(&empty.s, &empty.track, pct), 1) << pct;
    EXPECT_EQ(empty.s.cam_pos[0], 777);
}

TEST(KfCamera, LandsOnKeysAtTheirFrames)
{
    struct key_case {
        double pct;
        int32_t pos[3], roll, target[3];
    };
    // Frame 10 is a position and target key; the roll is then 2/3 of the way to its
    // frame-15 key (-113.8 + 227.6 + 85.3). Frame 15 is a roll key; position and target lie
    // halfway between keys there.
    const key_case cases[] = {
        {0, {100, 0, 0}, 0, {0, 0, 50}},
        {100.0 / 3, {0, 100, 0}, 199, {0, 0, 60}},
        {50, {-68, 56, 0}, 256, {0, 0, 66}},
        {100, {100, 0, 0}, 0, {0, 0, 50}},
    };
    for (const key_case &c : cases) {
        kf_fixture f = kf_square();
        ASSERT_EQ(kf_camera_eval(&f.s, &f.track, c.pct), 0) << c.pct;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(f.s.cam_pos[k], c.pos[k]) << c.pct << " pos " << k;
            EXPECT_EQ(f.s.cam_target[k], c.target[k]) << c.pct << " target " << k;
        }
        EXPECT_EQ(f.s.cam_angle[2], c.roll) << c.pct;
        // The other camera fields stay.
        EXPECT_EQ(f.s.cam_angle[0], 1);
        EXPECT_EQ(f.s.cam_angle[1], 2);
        EXPECT_EQ(f.s.cam_focal, 256);
    }
}

TEST(KfCamera, BetweenKeysFollowsCatmullRom)
{
    kf_fixture f = kf_square();
    // Frame 5, t = 0.5 on keys 0 -> 1 with neighbours key 0 (repeated) and key 2:
    // x: p = 100, 100, 0, -100 -> 0.5*(... ) = 50 + ... computed by hand:
    // k3 = -50 + 150 - 0 - 50 = 50, k2 = 100 - 250 + 0 + 50 = -100, k1 = 0.5 * (0 - 100) = -50
    // x(0.5) = 50/8 - 100/4 - 50/2 + 100 = 56.25 -> 56
    // y: p = 0, 0, 100, 0: k3 = -150, k2 = 200, k1 = 50 -> -18.75 + 50 + 25 = 56.25 -> 56
    ASSERT_EQ(kf_camera_eval(&f.s, &f.track, 50.0 / 3), 0);
    EXPECT_EQ(f.s.cam_pos[0], 56);
    EXPECT_EQ(f.s.cam_pos[1], 56);
    EXPECT_EQ(f.s.cam_pos[2], 0);
}

TEST(KfCamera, ClosedPathIsContinuousAcrossItsEnds)
{
    kf_fixture f = kf_square();
    // Sampled densely, neighbouring camera positions never jump; the ends meet.
    int32_t prev[3];
    ASSERT_EQ(kf_camera_eval(&f.s, &f.track, 0), 0);
    std::copy(f.s.cam_pos, f.s.cam_pos + 3, prev);
    for (int i = 1; i <= 1000; i++) {
        ASSERT_EQ(kf_camera_eval(&f.s, &f.track, i * 0.1), 0);
        for (int k = 0; k < 3; k++) {
            EXPECT_LE(std::abs(f.s.cam_pos[k] - prev[k]), 3) << "step " << i << " axis " << k;
            prev[k] = f.s.cam_pos[k];
        }
    }
    EXPECT_EQ(prev[0], 100);
    EXPECT_EQ(prev[1], 0);
}

TEST(KfCamera, OneKeyTracksHoldEverywhere)
{
    kf_fixture f(0, 10, {3, -5, 6, 7}, {3, 99}, {3, 1, 2, 3});
    for (double pct : {0.0, 10.0, 30.0, 90.0, 100.0}) {
        ASSERT_EQ(kf_camera_eval(&f.s, &f.track, pct), 0);
        EXPECT_EQ(f.s.cam_pos[0], -5) << pct;
        EXPECT_EQ(f.s.cam_pos[2], 7) << pct;
        EXPECT_EQ(f.s.cam_angle[2], 99) << pct;
        EXPECT_EQ(f.s.cam_target[1], 2) << pct;
    }
}

TEST(KfCamera, ExtrapolatesPastTheLastKey)
{
    // Keys on a line up to frame 20 of a 0..40 range: frame 40 continues the line's last
    // segment as a cubic (t = 3 on the segment 10..20, with the last key repeated).
    kf_fixture f(0, 40, {0, 0, 0, 0, 10, 100, 0, 0, 20, 200, 0, 0}, {0, 0}, {0, 0, 0, 0});
    ASSERT_EQ(kf_camera_eval(&f.s, &f.track, 100), 0);
    // p = 0, 100, 200, 200: k3 = -50, k2 = 50, k1 = 100, k0 = 100 at t = 3: -1350 + 450 + 300
    // + 100 = -500.
    EXPECT_EQ(f.s.cam_pos[0], -500);
}

TEST(KfCamera, EmptyTracksReadNoKeyAndLeaveTheirField)
{
    kf_fixture f(0, 10, {0, 1, 2, 3, 10, 1, 2, 3}, {}, {});
    f.track.roll_keys = nullptr;
    f.track.target_keys = nullptr;
    ASSERT_EQ(kf_camera_eval(&f.s, &f.track, 50), 0);
    EXPECT_EQ(f.s.cam_pos[1], 2);
    EXPECT_EQ(f.s.cam_angle[2], 777);
    EXPECT_EQ(f.s.cam_target[0], 777);
}

} // namespace
