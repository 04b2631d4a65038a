// Shatter effect: the fan layout, the pull to the ring, the turn and slide, and the frame's
// bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/fx_shatter.h"

namespace {

constexpr int W = 320, H = 240;
constexpr uint32_t marker = 0x5A5A5A;
const double pi = 3.14159265358979323846;

// A picture of four quadrants split at source column 160 and row 128 (the texel centre).
std::vector<uint32_t> quadrants()
{
    std::vector<uint32_t> p(W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            p[y * W + x] = (x < 160 ? 0x100000 : 0x200000) | (y < 128 ? 0x01 : 0x02);
    return p;
}

class Shatter : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx_shatter_init();
        ASSERT_NE(fx_shatter_texture, nullptr);
        picture = quadrants();
    }
    void TearDown() override { fx_shatter_free(); }
    // The frame drawn at this time over a marker frame.
    std::vector<uint32_t> draw(int32_t time)
    {
        std::vector<uint32_t> f(W * H, marker);
        fx_shatter_frame(f.data(), picture.data(), time);
        return f;
    }
    bool drawn(const std::vector<uint32_t> &f, double x, double y)
    {
        return f[(int)y * W + (int)x] != marker;
    }
    std::vector<uint32_t> picture;
};

TEST_F(Shatter, Layout)
{
    // Border points clockwise from the top-left corner, the centre last; 24.8 and 8.8.
    const struct {
        int j, x, y, u, v;
    } cases[] = {
        {0, 0, 0, 0, 2},       {1, 2, 0, 1, 2},         {127, 319, 0, 253, 2},  {128, 319, 0, 253, 0},
        {200, 319, 135, 253, 135}, {256, 319, 239, 253, 239}, {300, 208, 239, 165, 239},
        {384, 0, 239, 0, 239},  {510, 0, 1, 0, 3},        {511, 0, 0, 0, 2},
    };
    for (const auto &c : cases) {
        const raster_vertex &v = fx_shatter_triangles[c.j][0];
        EXPECT_EQ(v.x, c.x << 8) << c.j;
        EXPECT_EQ(v.y, c.y << 8) << c.j;
        EXPECT_EQ(v.u, c.u << 8) << c.j;
        EXPECT_EQ(v.v, c.v << 8) << c.j;
    }
    for (int j = 0; j < fx_shatter_count; j++) {
        const raster_vertex *t = fx_shatter_triangles[j];
        const raster_vertex &next = fx_shatter_triangles[(j + 1) % fx_shatter_count][0];
        ASSERT_TRUE(t[1].x == next.x && t[1].y == next.y && t[1].u == next.u && t[1].v == next.v) << j;
        ASSERT_TRUE(t[2].x == 160 << 8 && t[2].y == 120 << 8 && t[2].u == 128 << 8 && t[2].v == 128 << 8);
        for (int c = 0; c < 3; c++)
            ASSERT_TRUE(!t[c].env_u && !t[c].env_v && !t[c].intensity && !t[c].depth);
        // Clockwise on the screen (y down), or no area at the corners.
        long cross = (long)(t[1].x - t[0].x) * (t[2].y - t[0].y) - (long)(t[1].y - t[0].y) * (t[2].x - t[0].x);
        ASSERT_GE(cross, 0) << j;
        ASSERT_EQ(cross == 0, j % 128 == 127) << j;
    }
}

TEST_F(Shatter, TimeZeroCoversTheScreenWithThePicture)
{
    std::vector<uint32_t> f = draw(0);
    int missed = 0;
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            uint32_t v = f[y * W + x];
            if (v == marker) {
                missed++;
                continue;
            }
            // Only quadrant colours, and the right one away from the seams.
            ASSERT_TRUE(v == 0x100001 || v == 0x200001 || v == 0x100002 || v == 0x200002) << x << "," << y;
            // Column 0 is left out: there u may round just below 0, and the filler adds u to
            // the texel row unwrapped, so a pixel can show the last texel of the row above.
            if (x > 0 && std::abs(x - 160) > 4 && std::abs(y - 120) > 10) {
                ASSERT_EQ(v, (uint32_t)((x < 160 ? 0x100000 : 0x200000) | (y < 120 ? 1 : 2))) << x << "," << y;
            }
        }
    // The rasteriser leaves the right and bottom edges of the screen, at most.
    EXPECT_LE(missed, W + H);
}

// Ring point k at radius r: border point k goes there, the top-left corner (k = 0) to the
// left of the centre, the top-right corner (k = 128) above it.
void ring_point(int k, double r, double cx, double *x, double *y)
{
    double a = k * pi / 256;
    *x = cx - r * std::cos(a);
    *y = 120 - r * std::sin(a);
}

TEST_F(Shatter, PullToTheRing)
{
    // Halfway (time 512, fraction 1/2, no lobes yet): each border corner lies midway between
    // its border point and its ring point, and the fan from the centre to it is covered.
    std::vector<uint32_t> f = draw(512);
    for (int j = 0; j < 512; j += 4) {
        const raster_vertex &b = fx_shatter_triangles[j][0];
        double rx, ry;
        ring_point(j, 110, 160, &rx, &ry);
        double mx = ((b.x >> 8) + rx) / 2, my = ((b.y >> 8) + ry) / 2;
        EXPECT_TRUE(drawn(f, 160 + 0.9 * (mx - 160), 120 + 0.9 * (my - 120))) << j;
    }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            if (std::hypot(x + 0.5 - 160, y + 0.5 - 120) < 100) {
                ASSERT_TRUE(drawn(f, x, y)) << x << "," << y;
            }
    EXPECT_FALSE(drawn(f, 2, 2));
    EXPECT_FALSE(drawn(f, 317, 237));
    // Just before the end of the pull and at the switch to the turn: a disc of 16 lobes of
    // 100 to 120 pixels.
    for (int32_t time : {1023, 1024}) {
        f = draw(time);
        for (int k = 0; k < 512; k += 8) {
            double R = 110 + 10 * std::sin(k * pi / 16), x, y;
            ring_point(k, R - 3, 160, &x, &y);
            EXPECT_TRUE(drawn(f, x, y)) << time << " " << k;
            ring_point(k, R + 3, 160, &x, &y);
            if (x >= 0 && x < W && y >= 0 && y < H) {
                EXPECT_FALSE(drawn(f, x, y)) << time << " " << k;
            }
        }
    }
}

TEST_F(Shatter, TurnAndSlide)
{
    // At time 1024 the lobe of ring point 8 (radius 120) points left of the centre, a little
    // up; 160 time units later the ring has turned 16 points and a trough (radius 100) lies
    // there, with the centre moved to 155.
    double a = 8 * pi / 256;
    std::vector<uint32_t> f = draw(1024);
    EXPECT_TRUE(drawn(f, 160 - 116 * std::cos(a), 120 - 116 * std::sin(a)));
    f = draw(1184);
    double c = 160 * (1 - 160 * std::sin(16 * pi / 256) / 1024);
    EXPECT_NEAR(c, 155.1, 0.1);
    EXPECT_FALSE(drawn(f, c - 116 * std::cos(a), 120 - 116 * std::sin(a)));
    EXPECT_TRUE(drawn(f, c - 96 * std::cos(a), 120 - 96 * std::sin(a)));

    // The steady slide starts at time 2304 with the centre at x = -40: nothing right of 81.
    f = draw(2304);
    for (int y = 0; y < H; y++)
        for (int x = 82; x < W; x++)
            ASSERT_FALSE(drawn(f, x, y)) << x << "," << y;
    EXPECT_TRUE(drawn(f, 40, 120));
    // Later the flower is gone and the frame keeps what lay beneath.
    for (int32_t time : {3000, 5400}) {
        f = draw(time);
        for (uint32_t v : f)
            ASSERT_EQ(v, marker) << time;
    }
}

TEST_F(Shatter, NeverDrawsOutsideTheFrame)
{
    constexpr int guard = 4096;
    std::vector<uint32_t> buf(W * H + 2 * guard, marker);
    for (int32_t time = -200; time <= 6000; time += 37) {
        fx_shatter_frame(buf.data() + guard, picture.data(), time);
        for (int i = 0; i < guard; i++) {
            ASSERT_EQ(buf[i], marker) << time;
            ASSERT_EQ(buf[guard + W * H + i], marker) << time;
        }
    }
}

TEST_F(Shatter, AnyOrderGivesTheSameFrame)
{
    std::vector<uint32_t> a = draw(1500);
    draw(700);
    EXPECT_EQ(draw(1500), a);
}

texture *no_texture(int32_t)
{
    return nullptr;
}

TEST(ShatterSetup, NoTextureDrawsNothing)
{
    fx_shatter_tex_alloc = no_texture;
    fx_shatter_init();
    fx_shatter_tex_alloc = tex_alloc;
    std::vector<uint32_t> f(W * H, marker), pic(W * H, 0xFFFFFF);
    for (int32_t time : {0, 1024, 2000})
        fx_shatter_frame(f.data(), pic.data(), time);
    for (uint32_t v : f)
        ASSERT_EQ(v, marker);
    fx_shatter_free();
}

} // namespace
