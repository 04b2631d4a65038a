// Fire effect: the ring's control points, its growth, the segments, the blob stamp, the heat
// ramp and the upward filter, and a frame over a canvas with its two rows below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "effects/fx_fire.h"

namespace {

// The canvas and the two rows below it that the filter reads.
struct canvas {
    // The 200 canvas rows are followed by two zeroed rows that the filter reads, so the vector
    // holds 320 × 202 bytes.
    std::vector<uint8_t> px = std::vector<uint8_t>(320 * 202, 0);
    uint8_t &at(int x, int y) { return px[y * 320 + x]; }
    // Only the 200 canvas rows are summed, so heat in the two rows below never counts.
    int sum() const
    {
        int s = 0;
        for (int i = 0; i < 320 * 200; i++)
            s += px[i];
        return s;
    }
};

class FireTest : public ::testing::Test {
protected:
    // The count and the stamp are saved after fx_fire_init, and TearDown puts them back. Tests
    // that overwrite the stamp with a single pixel, or store their own count, therefore leave the
    // next test with the initial state.
    void SetUp() override
    {
        fx_fire_init();
        saved_count = fx_fire_count.load();
        std::memcpy(saved_stamp, fx_fire_stamp, sizeof saved_stamp);
    }
    void TearDown() override
    {
        fx_fire_count.store(saved_count);
        std::memcpy(fx_fire_stamp, saved_stamp, sizeof saved_stamp);
    }
    int32_t saved_count;
    uint8_t saved_stamp[320 * 200];
};

// Every stamp value must be 0 or 1, with ones only inside the top-left 19 × 19 block. The four
// edge midpoints are set and the corner is clear, and the count of ones is within 20 of π·9.5² ≈
// 283.5.
TEST_F(FireTest, StampIsADiscNineteenAcrossOfOnes)
{
    int ones = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 320; x++) {
            uint8_t v = fx_fire_stamp[y * 320 + x];
            ASSERT_LE(v, 1);
            if (x > 18 || y > 18) {
                ASSERT_EQ(v, 0) << x << "," << y;
            }
            ones += v;
        }
    EXPECT_EQ(fx_fire_stamp[9 * 320 + 0], 1);
    EXPECT_EQ(fx_fire_stamp[0 * 320 + 9], 1);
    EXPECT_EQ(fx_fire_stamp[18 * 320 + 9], 1);
    EXPECT_EQ(fx_fire_stamp[9 * 320 + 18], 1);
    EXPECT_EQ(fx_fire_stamp[0], 0) << "a disc, not a square";
    EXPECT_NEAR(ones, 3.14159 * 9.5 * 9.5, 20);
    // Palette: black at 0, then red and orange up to a pale yellow at 60.
    const uint8_t *p = fx_fire_palette;
    EXPECT_EQ(p[0] | p[1] | p[2], 0);
    EXPECT_GT(p[3 * 20], p[3 * 20 + 1]) << "red before orange";
    // Each palette entry from 1 to 60 is at least as bright, by channel sum, as the one before it.
    for (int i = 1; i <= 60; i++)
        EXPECT_GE(p[3 * i] + p[3 * i + 1] + p[3 * i + 2], p[3 * i - 3] + p[3 * i - 2] + p[3 * i - 1]) << i;
    EXPECT_GT(p[3 * 60 + 2], 100);
    EXPECT_GT(p[3 * 60 + 1], 200);
}

// A count of at most 449 grows by n (449 + 100 gives 549), while 450 and above are left as they
// are. A negative count is also grown (-5 + 10 gives 5). This test has no fixture, so it saves and
// restores the count itself.
TEST(FireGrow, AddsWhileTheCountIsAtMost449)
{
    int32_t saved = fx_fire_count.load();
    struct { int32_t count, n, want; } cases[] = {
        {60, 10, 70}, {449, 10, 459}, {450, 10, 450}, {459, 10, 459}, {449, 100, 549}, {-5, 10, 5}};
    for (auto c : cases) {
        fx_fire_count.store(c.count);
        fx_fire_grow(c.n);
        EXPECT_EQ(fx_fire_count.load(), c.want) << c.count << "+" << c.n;
    }
    fx_fire_count.store(saved);
}

// With a count of 60, six points are expected. fx_fire_ring returns three more entries than the
// points it is given: 9 for 6, and 48 for 45 further down.
TEST_F(FireTest, RingOfNinePointsInZigZagOrderAtTimeZero)
{
    canvas cv;
    fx_fire_count.store(60);
    fx_fire_frame(cv.px.data(), 0);
    EXPECT_EQ(fx_fire_points, 6);
    EXPECT_FLOAT_EQ(fx_fire_radius, 87.5f);
    EXPECT_FLOAT_EQ(fx_fire_spread, 60.0f);
    for (float k : fx_fire_tcb)
        EXPECT_EQ(k, 0.0f) << "Catmull-Rom at t = 0";
    float pts[2 * fx_fire_max_points];
    ASSERT_EQ(fx_fire_ring(pts, 6), 9);
    // Ring positions 1, 4, 3, 2, 5, 0, 7, -2, 9, taken modulo 6 with the sign kept.
    const int m[9] = {1, 4, 3, 2, 5, 0, 1, -2, 3};
    // The angle is u = m·2π/6, giving x = 160 + 87.5 sin u and y = 100 + 70 cos u. For entry 0, m
    // = 1 and u = π/3, so the point is about (235.78, 135).
    for (int i = 0; i < 9; i++) {
        double u = m[i] * 6.283185307179586 / 6;
        EXPECT_NEAR(pts[2 * i], 160 + 87.5 * std::sin(u), 1e-3) << i;
        EXPECT_NEAR(pts[2 * i + 1], 100 + 70 * std::cos(u), 1e-3) << i;
    }
    fx_fire_count.store(459);
    fx_fire_frame(cv.px.data(), 0);
    EXPECT_EQ(fx_fire_points, 45);
    EXPECT_EQ(fx_fire_ring(pts, 45), 48);
}

TEST_F(FireTest, SegmentStampsTwentyBlobsFromItsSecondPointOn)
{
    // A one-pixel stamp at (10, 10) marks each blob centre exactly.
    std::memset(fx_fire_stamp, 0, sizeof saved_stamp);
    fx_fire_stamp[10 * 320 + 10] = 1;
    std::memset(fx_fire_tcb, 0, sizeof fx_fire_tcb);
    // Twenty blobs are expected at s = 0, 0.05, …, 0.95, and s = 1 is never drawn.
    EXPECT_EQ(step, 0.05f);
    // Catmull-Rom over uneven spacing: x(s) = 25 s^3 + 75 s + 100, y constant.
    const float pts[8] = {50, 100, 100, 100, 200, 100, 400, 100};
    canvas cv;
    fx_fire_spline(pts, cv.px.data());
    EXPECT_EQ(cv.sum(), 20);
    double s = 0;
    for (int k = 0; k < 20; k++, s += step) {
        // For k = 1, s = 0.05 gives 25·0.000125 + 3.75 + 100 = 103.753, which truncates to column
        // 103.
        int x = (int)(25 * s * s * s + 75 * s + 100);
        EXPECT_EQ(cv.at(x, 100), 1) << k;
    }
    EXPECT_EQ(cv.at(200, 100), 0) << "the end point is the next segment's";
    // With tension 1 at both ends every tangent is 0: the same ends, eased between them.
    fx_fire_tcb[0] = fx_fire_tcb[3] = 1;
    canvas eased;
    fx_fire_spline(pts, eased.px.data());
    // x(s) = 100 + 100 (3 s^2 - 2 s^3): 100.725 at s = 0.05, 102.8 at 0.1.
    EXPECT_EQ(eased.at(100, 100), 2);
    EXPECT_EQ(eased.at(101, 100), 0);
    EXPECT_EQ(eased.at(102, 100), 1);
}

// A blob at (x, y) places the stamp's top-left at (x − 10, y − 10), clipped to the canvas. At (5,
// 5) only the stamp part with x and y of at least 5 lands, and canvas (0, 4) takes stamp (5, 9).
// The four cases far outside add nothing, including into the two rows below. At (315, 195) only
// one check is made: canvas (314, 194) against stamp (9, 9).
TEST_F(FireTest, BlobAddsTheInsidePartOfTheStamp)
{
    int whole = 0, lower_right = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            whole += fx_fire_stamp[y * 320 + x];
            if (x >= 5 && y >= 5)
                lower_right += fx_fire_stamp[y * 320 + x];
        }
    struct { int x, y, sum; int check_x, check_y, stamp_x, stamp_y; } cases[] = {
        {10, 10, whole, 9, 9, 9, 9},
        {5, 5, lower_right, 0, 4, 5, 9},
        {-10, 100, 0, 0, 100, 0, 0},
        {330, 100, 0, 319, 100, 0, 0},
        {160, -10, 0, 160, 0, 0, 0},
        {160, 210, 0, 160, 199, 0, 0},
        {315, 195, -1, 314, 194, 9, 9},
    };
    for (auto c : cases) {
        canvas cv;
        fx_fire_blob(c.x, c.y, 1, cv.px.data());
        if (c.sum >= 0) {
            EXPECT_EQ(cv.sum(), c.sum) << c.x << "," << c.y;
        }
        if (c.sum != 0) {
            EXPECT_EQ(cv.at(c.check_x, c.check_y), fx_fire_stamp[c.stamp_y * 320 + c.stamp_x]);
        }
        for (int i = 320 * 200; i < 320 * 202; i++)
            ASSERT_EQ(cv.px[i], 0) << "nothing below the canvas";
    }
}

TEST_F(FireTest, BlobSaturatesAtSixty)
{
    canvas cv;
    // A stamp value of 1 adds one, up to a ceiling of 60: 55 becomes 56 and 59 becomes 60, while
    // 60 stays at 60.
    struct { uint8_t before, after; } cases[] = {{55, 56}, {59, 60}, {60, 60}, {0, 1}};
    for (auto c : cases) {
        cv.at(10, 10) = c.before;
        fx_fire_blob(10, 10, 1, cv.px.data());  // stamp pixel (10, 10) lies inside the disc
        EXPECT_EQ(cv.at(10, 10), c.after) << (int)c.before;
    }
}

TEST(FireRamp, EntriesForAFactorOfThirty)
{
    fx_fire_build_ramp(30);
    // With a factor of 30, entries rise by one every four indices and are capped at 40 from index
    // 160 on. A factor of 33 moves the cap to index 146.
    struct { int from, to, value; } cases[] = {{0, 3, 0}, {4, 7, 1}, {8, 11, 2}, {156, 159, 39}, {160, 255, 40}};
    for (auto c : cases)
        for (int i = c.from; i <= c.to; i++)
            EXPECT_EQ(fx_fire_ramp[i], c.value) << i;
    fx_fire_build_ramp(33);
    EXPECT_EQ(fx_fire_ramp[4], 1);
    EXPECT_EQ(fx_fire_ramp[145], 39);
    EXPECT_EQ(fx_fire_ramp[146], 40);
}

// A single 60 at (100, 150) is filtered for up to three passes. Each pass must raise the topmost
// lit row by one or two rows, lower the peak, and keep all heat in column 100. The loop stops
// early once everything has cooled.
TEST(FireFilter, HotPixelRisesAndFades)
{
    fx_fire_build_ramp(30);
    canvas zero;
    fx_fire_filter(zero.px.data());
    EXPECT_EQ(zero.sum(), 0) << "zeros stay zero";

    canvas cv;
    cv.at(100, 150) = 60;
    int top = 150, peak = 60;
    for (int pass = 0; pass < 3; pass++) {
        fx_fire_filter(cv.px.data());
        int new_top = 200, new_peak = 0;
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++)
                if (cv.at(x, y)) {
                    new_top = std::min(new_top, y);
                    new_peak = std::max(new_peak, (int)cv.at(x, y));
                    EXPECT_EQ(x, 100) << "heat rises straight up";
                }
        if (new_peak == 0)
            break;
        EXPECT_LT(new_top, top) << pass;
        EXPECT_GE(new_top, top - 2) << "at most two rows a pass";
        EXPECT_LT(new_peak, peak) << pass;
        top = new_top, peak = new_peak;
    }
    EXPECT_EQ(cv.at(100, 150), 0) << "the pixel itself has cooled";
    // The bottom rows draw on the two rows below the canvas.
    canvas bottom;
    // A value of 100 two rows below the canvas reaches row 199 as fx_fire_ramp[100], which is 25
    // with a factor of 30.
    bottom.at(5, 201) = 100;
    fx_fire_filter(bottom.px.data());
    EXPECT_EQ(bottom.at(5, 199), fx_fire_ramp[100]);
}

TEST_F(FireTest, FrameBurnsTheRingIntoTheCanvas)
{
    // After 30 frames at a count of 60, every pixel must stay within the saturation limit of 60.
    // More than 3000 pixels must be lit, and the two rows below must remain untouched.
    canvas cv;
    fx_fire_count.store(60);
    for (int t = 0; t < 30; t++)
        fx_fire_frame(cv.px.data(), t);
    int hot = 0;
    for (int i = 0; i < 320 * 200; i++) {
        ASSERT_LE(cv.px[i], 60);
        hot += cv.px[i] != 0;
    }
    EXPECT_GT(hot, 3000);
    for (int i = 320 * 200; i < 320 * 202; i++)
        ASSERT_EQ(cv.px[i], 0);
    EXPECT_GE(fx_fire_ramp_factor, 28);
    EXPECT_LE(fx_fire_ramp_factor, 33);
}

TEST_F(FireTest, CountsWithoutARingOrPastThePointsKeptAreSafe)
{
    // Below 10 there is no segment to draw; far above 459 (an amount handed to fx_fire_grow
    // beyond the music's) the ring keeps to the points it has room for.
    struct { int32_t count; int points; } cases[] = {{0, 0}, {9, 0}, {-30, -3}, {10, 1}, {5000, 500}};
    for (auto c : cases) {
        canvas cv;
        fx_fire_count.store(c.count);
        fx_fire_frame(cv.px.data(), 17);
        EXPECT_EQ(fx_fire_points, c.points);
        if (c.points < 1) {
            EXPECT_EQ(cv.sum(), 0) << c.count;
        } else {
            EXPECT_GT(cv.sum(), 0) << c.count;
        }
    }
}

} // namespace
