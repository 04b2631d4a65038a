// Balls effect: the simulation's floor, walls and collisions, the disc and shadow drawer, the
// drawing order, the flag's second set, and a set-up whose allocations fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "effects/fx_balls.h"

namespace {

const double G = 0.00857142857142857;

// Real buffers from the set-up; every ball parked high up and well apart, at rest, so a test
// places only the balls it is about.
class BallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx_balls_init();
        ASSERT_NE(fx_balls_out, nullptr);
        for (int i = 0; i < fx_balls_count; i++)
            park(i);
    }
    void TearDown() override { fx_balls_free(); }
    static void park(int i)
    {
        place(i, -150 + 35 * i, -5000, 150, 0, 0, 0);
    }
    static void place(int i, double x, double y, double z, double vx, double vy, double vz)
    {
        fx_balls_x[i] = x, fx_balls_y[i] = y, fx_balls_z[i] = z;
        fx_balls_vx[i] = vx, fx_balls_vy[i] = vy, fx_balls_vz[i] = vz;
    }
    // Texel (x, y) of the texture = 0x10000 | y << 8 | x; background a flat grey.
    static void pattern()
    {
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 320; x++)
                fx_balls_texture[y * 320 + x] = 0x10000u | (uint32_t)(y << 8 | x);
        for (int i = 0; i < 320 * 240; i++)
            fx_balls_background[i] = 0x808080;
    }
};

TEST_F(BallsTest, FloorBouncesFromExactlyOneHundred)
{
    struct { double y; bool bounces; } cases[] = {{70, true}, {69.99, false}, {75, true}};
    for (auto c : cases) {
        place(0, 0, c.y, 150, 0, 0, 0);
        fx_balls_substep();
        if (c.bounces) {
            EXPECT_EQ(fx_balls_vy[0], -0.93 * G) << c.y;
            EXPECT_EQ(fx_balls_y[0], c.y - 0.93 * G) << "moved once by the new velocity, " << c.y;
        } else {
            EXPECT_EQ(fx_balls_vy[0], G) << c.y;
            EXPECT_EQ(fx_balls_y[0], c.y) << c.y;
        }
    }
}

TEST_F(BallsTest, WallsTurnTheirVelocityAndTheRightSideThrowsIn)
{
    struct { double x, z, vx, vz, want_vx, want_vz; } cases[] = {
        {-171, 150, -0.5, 0, 0.5, 0},     // leftmost point at -201: past the left wall
        {-169, 150, -0.5, 0, -0.5, 0},    // at -199 after the move: not yet
        {0, 221, 0, 0.5, 0, -0.5},        // far side at 251: back wall
        {0, 69, 0, -0.5, 0, 0.5},         // near side at 39: front wall
        {0, 150, 0, 0.5, 0, 0.5},
    };
    for (auto c : cases) {
        place(0, c.x - c.vx, 0, c.z - c.vz, c.vx, 0, c.vz);
        fx_balls_substep();
        EXPECT_EQ(fx_balls_vx[0], c.want_vx) << c.x << "," << c.z;
        EXPECT_EQ(fx_balls_vz[0], c.want_vz) << c.x << "," << c.z;
    }
    // Rightmost point past 500: thrown in again from above, in front, moving away.
    place(0, 471, 0, 150, 0, 0, 0);
    fx_balls_substep();
    EXPECT_GE(fx_balls_x[0], -100);
    EXPECT_LE(fx_balls_x[0], 99);
    EXPECT_GE(fx_balls_y[0], -450);
    EXPECT_LE(fx_balls_y[0], -151);
    EXPECT_GE(fx_balls_z[0], 80);
    EXPECT_LE(fx_balls_z[0], 109);
    EXPECT_GT(fx_balls_vy[0], 0);
    EXPECT_GE(fx_balls_vz[0], 0);
    EXPECT_LE(std::fabs(fx_balls_vx[0]), 150.0 / 350);
}

TEST_F(BallsTest, BallsCollideAtThirtyOneApartAndNotBeyond)
{
    struct { double gap; bool hits; } cases[] = {{31, true}, {31.01, false}, {20, true}};
    for (auto c : cases) {
        // Ball 0 runs into ball 1 at rest; they stand c.gap apart after the move.
        place(0, -1, 0, 150, 1, 0, 0);
        place(1, c.gap, 0, 150, 0, 0, 0);
        fx_balls_substep();
        EXPECT_EQ(fx_balls_vx[0], c.hits ? 0 : 1) << c.gap;
        EXPECT_EQ(fx_balls_vx[1], c.hits ? 1 : 0) << c.gap;
        EXPECT_EQ(fx_balls_vy[0], G);
        EXPECT_EQ(fx_balls_vy[1], G);
    }
}

TEST_F(BallsTest, RecedingBallStillTakesItsPartnersVelocity)
{
    // Ball 0 moves away from ball 1 (p < 0), ball 1 catches up with it.
    place(0, 1, 0, 150, -1, 0, 0);
    place(1, 22, 0, 150, -2, 0, 0);
    fx_balls_substep();
    EXPECT_EQ(fx_balls_vx[0], -3);
    EXPECT_EQ(fx_balls_vx[1], 0);
    // Seen from the other numbering: the pair is tested once, at ball 0's turn.
    place(0, 22, 0, 150, -2, 0, 0);
    place(1, 1, 0, 150, -1, 0, 0);
    fx_balls_substep();
    EXPECT_EQ(fx_balls_vx[0], 0);
    EXPECT_EQ(fx_balls_vx[1], -3);
}

TEST_F(BallsTest, BallsOnOneCentreLeaveTheSimulationFinite)
{
    place(0, 0, 0, 150, 0.1, 0, 0);
    place(1, 0, 0, 150, 0.1, 0, 0);
    fx_balls_substep();
    for (int i = 0; i < 2; i++)
        EXPECT_TRUE(std::isfinite(fx_balls_vx[i]) && std::isfinite(fx_balls_vy[i]) &&
                    std::isfinite(fx_balls_vz[i]));
}

TEST_F(BallsTest, SquareRootTableReachesARadiusOfOneHundred)
{
    for (int i = 0; i < fx_balls_isqrt_size; i++)
        ASSERT_EQ(fx_balls_isqrt[i], (int)std::floor(std::sqrt((double)i))) << i;
}

// Pixels a draw changed, counted by row.
std::vector<int> rows_drawn(const uint32_t *frame)
{
    std::vector<int> rows(240);
    for (int i = 0; i < 320 * 240; i++)
        rows[i / 320] += frame[i] != 0;
    return rows;
}

TEST_F(BallsTest, DiscRadiiOutsideOneToOneHundredDrawNothing)
{
    pattern();
    std::vector<uint32_t> dst(320 * 240);
    struct { int r, rows, middle_width; } cases[] = {
        {0, 0, 0}, {-3, 0, 0}, {101, 0, 0}, {1, 3, 3}, {2, 5, 5}, {100, 201, 201}};
    for (auto c : cases) {
        std::fill(dst.begin(), dst.end(), 0u);
        fx_balls_draw_ball(160, 120, c.r, 0, dst.data());
        std::vector<int> rows = rows_drawn(dst.data());
        int n = 0;
        for (int k : rows)
            n += k != 0;
        EXPECT_EQ(n, c.rows) << c.r;
        EXPECT_EQ(rows[120], c.middle_width) << c.r;
    }
}

TEST_F(BallsTest, RowCutByTheLeftEdgeStartsInsideItsCell)
{
    pattern();
    std::vector<uint32_t> dst(320 * 240);
    // r = 20 at column 5: the middle row starts at texel (51 * 16) / 41 = 19, and after 21
    // row steps of 3,276,800 / 41 reads texel row 25.
    struct { int style, cell; } cases[] = {{0, 0}, {1, 51}, {2, 102}, {3, 153}, {0x7C, 0}, {0x55, 51}};
    for (auto c : cases) {
        fx_balls_draw_ball(5, 100, 20, c.style, dst.data());
        EXPECT_EQ(dst[100 * 320], 0x10000u | 25 << 8 | (uint32_t)(c.cell + 19)) << c.style;
        // Uncut, the same row starts at texel 51 / 41 = 1 of the cell.
        fx_balls_draw_ball(100, 100, 20, c.style, dst.data());
        EXPECT_EQ(dst[100 * 320 + 80], 0x10000u | 25 << 8 | (uint32_t)(c.cell + 1)) << c.style;
    }
}

TEST_F(BallsTest, ShadowHalvesTheBackgroundOnAThirdOfTheHeight)
{
    pattern();
    for (int i = 0; i < 320 * 240; i++)
        fx_balls_background[i] = 0xFF8001;
    std::vector<uint32_t> dst(320 * 240);
    const int32_t shadow = (int32_t)0xFF00003C;
    fx_balls_draw_ball(50, 60, 2, shadow, dst.data());
    std::vector<int> rows = rows_drawn(dst.data());
    EXPECT_EQ(rows[60], 5);
    EXPECT_EQ(rows[59] + rows[61], 0);
    EXPECT_EQ(dst[60 * 320 + 48], 0x7F4000u);
    // Overlapping shadows do not darken each other.
    fx_balls_draw_ball(51, 60, 2, shadow, dst.data());
    EXPECT_EQ(dst[60 * 320 + 50], 0x7F4000u);
    // r = 30: rows -10 to 10, each half-width from 900 - 9 dy^2 + 1.
    std::fill(dst.begin(), dst.end(), 0u);
    fx_balls_draw_ball(160, 120, 30, shadow, dst.data());
    rows = rows_drawn(dst.data());
    EXPECT_EQ(rows[109] + rows[131], 0);
    EXPECT_EQ(rows[110], 2 * 1 + 1);    // isqrt(1) = 1
    EXPECT_EQ(rows[120], 2 * 30 + 1);
}

TEST_F(BallsTest, DiscsAreClippedToTheFrame)
{
    pattern();
    std::vector<uint32_t> dst(320 * 240 + 320, 0xDEADu);
    std::fill(dst.begin(), dst.begin() + 320 * 240, 0u);
    struct { int cx, cy, r; } cases[] = {{-20, 10, 30}, {330, 230, 30}, {-31, 120, 30}, {160, -40, 30}};
    for (auto c : cases)
        fx_balls_draw_ball(c.cx, c.cy, c.r, 0, dst.data());
    for (int i = 320 * 240; i < 320 * 241; i++)
        ASSERT_EQ(dst[i], 0xDEADu);
    // Row 0 is the 21st row of the first disc (texel row 21 * 53,718 >> 16 = 17); its first
    // pixel starts at texel 51 * 51 / 61 = 42.
    EXPECT_EQ(dst[0], 0x10000u | 17 << 8 | 42);
}

TEST(BallsCompare, FarthestFirstWithDepthsTruncated)
{
    fx_balls_order_entry a{100.0, 0}, b{100.9, 1}, c{102.5, 2};
    EXPECT_EQ(fx_balls_compare(&a, &b), 0);
    EXPECT_EQ(fx_balls_compare(&a, &c), 2);
    EXPECT_EQ(fx_balls_compare(&c, &a), -2);
    fx_balls_order_entry e[3] = {{50, 0}, {200, 1}, {120, 2}};
    std::qsort(e, 3, sizeof e[0], fx_balls_compare);
    EXPECT_EQ(e[0].ball, 1);
    EXPECT_EQ(e[1].ball, 2);
    EXPECT_EQ(e[2].ball, 0);
}

TEST_F(BallsTest, FlagPicksTheSecondCellsAndOverlay)
{
    pattern();
    // Overlay: index 0 everywhere but two pixels, one in each figure's box.
    std::memset(fx_balls_pic8, 0, 320 * 240);
    fx_balls_pic8[(70 + 10) * 320 + 5] = 7;
    fx_balls_pic8[(70 + 20) * 320 + 160 + 6] = 7;
    fx_balls_overlay[10 * 320 + 5] = 0x111111;
    fx_balls_overlay[20 * 320 + 166] = 0x222222;
    // Ball 0 at (0, 0, 100) draws at (160, 120), ball 1 at (-100, 0, 100) at (90, 120).
    place(0, 0, 0, 100, 0, 0, 0);
    place(1, -100, 0, 100, 0, 0, 0);
    for (int i = 0; i < fx_balls_count; i++)
        fx_balls_order[i] = {100.0, i < 10 ? 0 : 1};
    int32_t done = fx_balls_steps_done;
    struct { int32_t f, even_cell, odd_cell; uint32_t at_first, at_second; } cases[] = {
        {0, 0, 51, 0x111111, 0x808080}, {1, 102, 153, 0x808080, 0x222222}, {-5, 102, 153, 0x808080, 0x222222}};
    for (auto c : cases) {
        uint32_t *out = fx_balls_frame(done, c.f);
        ASSERT_EQ(fx_balls_steps_done, done);
        // Middle row of a radius-21 disc: texel row (22 * 76,204) >> 16 = 25; its centre
        // pixel, 21 steps from texel 51 / 43 = 1, reads column (65,536 + 21 * 76,204) >> 16.
        uint32_t centre = 0x10000u | 25 << 8;
        uint32_t col = 25;
        EXPECT_EQ(out[120 * 320 + 160], centre | (uint32_t)(c.even_cell + col)) << c.f;
        EXPECT_EQ(out[120 * 320 + 90], centre | (uint32_t)(c.odd_cell + col)) << c.f;
        EXPECT_EQ(out[(100 + 10) * 320 + 5], c.at_first) << c.f;
        EXPECT_EQ(out[(100 + 20) * 320 + 6], c.at_second) << c.f;
    }
}

TEST_F(BallsTest, NearerBallsCoverFartherOnesAndTheirShadows)
{
    pattern();
    std::memset(fx_balls_pic8, 0, 320 * 240);
    // Ball 1 (odd, cell 1) in front of ball 0 (cell 0), both centred on column 160, row 120;
    // ball 2 rests on the floor in front of both, so its shadow lies under its own disc.
    place(0, 0, 0, 200, 0, 0, 0);
    place(1, 0, 0, 100, 0, 0, 0);
    place(2, 100, 70, 100, 0, 0, 0);
    uint32_t *out = fx_balls_frame(fx_balls_steps_done + 1, 0);
    EXPECT_EQ(out[120 * 320 + 160] & 0xFF, 51u + 25) << "the nearer ball on top";
    EXPECT_EQ(out[120 * 320 + 160 + 18] >> 16, 1u) << "a ball pixel, not the farther one's shadow";
    // Row 185: ball 2's disc (centre row 168, radius 21) spans columns 218 to 242 there, its
    // shadow (centre row 190, half-height 7) columns 216 to 244.
    EXPECT_EQ(out[185 * 320 + 230] >> 16, 1u) << "the disc covers its shadow";
    EXPECT_EQ(out[185 * 320 + 244], 0x404040u) << "the shadow halves the floor beside it";
}

TEST_F(BallsTest, StepsFollowTheCountNotTheCalls)
{
    place(0, 0, 0, 150, 0.5, 0, 0);
    int32_t done = fx_balls_steps_done;
    uint32_t *out = fx_balls_frame(done, 0);
    std::vector<uint32_t> first(out, out + 320 * 240);
    double x = fx_balls_x[0];
    for (int32_t s : {done, done - 3, INT32_MIN}) {
        out = fx_balls_frame(s, 0);
        EXPECT_EQ(fx_balls_steps_done, done);
        EXPECT_EQ(fx_balls_x[0], x);
        EXPECT_EQ(std::memcmp(out, first.data(), 4 * 320 * 240), 0) << "redrawn the same";
    }
    fx_balls_frame(done + 2, 0);
    EXPECT_EQ(fx_balls_steps_done, done + 2);
    EXPECT_DOUBLE_EQ(fx_balls_x[0], x + 2 * 7 * 0.5);
}

TEST_F(BallsTest, FrameShowsBallsShadowsAndTheRoom)
{
    // Four balls in view, one step on: balls and shadows change the room, and no pixel
    // carries a top byte.
    for (int i = 0; i < 4; i++)
        place(i, -150 + 90 * i, -20 + 10 * i, 100 + 30 * i, 0.3, 0, 0.1);
    uint32_t *out = fx_balls_frame(fx_balls_steps_done + 1, 0);
    int differ = 0;
    for (int i = 0; i < 320 * 240; i++) {
        ASSERT_EQ(out[i] >> 24, 0u);
        differ += out[i] != fx_balls_background[i];
    }
    EXPECT_GT(differ, 2000);
}

// Fails the n-th allocation from now (1-based) and passes the others on.
int fail_at;
void *failing_alloc(size_t size)
{
    return --fail_at == 0 ? nullptr : std::malloc(size);
}

TEST(BallsSetUp, FailedAllocationLeavesABlackFrame)
{
    for (int n = 1; n <= 5; n++) {
        fail_at = n;
        fx_balls_alloc = failing_alloc;
        fx_balls_init();
        fx_balls_alloc = std::malloc;
        EXPECT_EQ(fx_balls_out, nullptr) << n;
        EXPECT_EQ(fx_balls_texture, nullptr) << n;
        EXPECT_EQ(fx_balls_pic8, nullptr) << n;
        for (int32_t f : {0, 1}) {
            uint32_t *out = fx_balls_frame(fx_balls_steps_done + 1, f);
            ASSERT_NE(out, nullptr);
            for (int i = 0; i < 320 * 240; i++)
                ASSERT_EQ(out[i], 0u) << n;
            out[7] = 0x123456;  // the caller may draw into it
        }
        fx_balls_free();
    }
}

} // namespace
