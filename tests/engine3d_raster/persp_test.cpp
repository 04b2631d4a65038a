// Perspective fillers: exact coordinates at the span's right end and every 16 pixels, linear
// steps between, the float z-buffer of mode 100, and their 32-bit twin.
#include <limits>

#include "raster_fixture.h"

namespace {

// One table row (row 0, drawn on target row 1) from column xl to xr: u from 105 texels at
// distance 2 on the left to 0 at distance 1 on the right, v = 0. In 1/z the exact u at 16,
// 32, 48 and 64 pixels from a right end at column 64 is 15, 35, 63 and 105.
class PerspTest : public RasterTest {
protected:
    void row(int xl, int xr, int zl = 2, int zr = 1)
    {
        poly_ymin = 0;
        poly_ymax = 1;
        poly_edge_left[0][0] = xl << 16;
        poly_edge_right[0][0] = xr << 16;
        poly_edge_left[1][0] = 105 << 16;
        poly_edge_right[1][0] = 0;
        poly_edge_left[2][0] = poly_edge_right[2][0] = 0;
        poly_edge_left[3][0] = zl;
        poly_edge_right[3][0] = zr;
    }
    // Texel (u, 0) holds u: pixels read back their integer u.
    void tex_of_u(int bits)
    {
        poly_tex1 = make_texture(bits, [bits](int u, int) {
            return bits == 8 ? (uint32_t)u : 0xAB000000u | (uint32_t)u << 8 | (uint32_t)u;
        });
    }
    // Integer u of the pixel j columns left of column xr on target row 1.
    int u_at(int xr, int j, int bits) const
    {
        return bits == 8 ? px8(xr - j, 1) : (int)(px32(xr - j, 1) & 0xFF);
    }
};

struct UCase {
    int j, u;
};

// Segments: 0..15 step 0.9375, 16..31 step 1.25, 32..47 step 1.75, 48..63 step 2.625.
const UCase full_span[] = {{0, 0},   {8, 7},   {15, 14}, {16, 15}, {20, 20},  {31, 33},
                           {32, 35}, {40, 49}, {48, 63}, {56, 84}, {63, 102}, {64, 105}};

TEST_F(PerspTest, ExactEverySixteenPixelsLinearBetween)
{
    struct {
        poly_filler fill;
        int bits;
    } fillers[] = {{poly_fill_ptex8, 8}, {poly_fill_ptex32, 32}};
    for (const auto &f : fillers) {
        target(80, 3, f.bits);
        tex_of_u(f.bits);
        row(0, 64);
        f.fill(nullptr);
        for (const UCase &c : full_span)
            EXPECT_EQ(u_at(64, c.j, f.bits), c.u) << "j " << c.j << " at " << f.bits;
        if (f.bits == 32) {
            EXPECT_EQ(px32(64 - 20, 1), 0xAB000000u | 20u << 8 | 20u);   // texel word copied unchanged
        }
        EXPECT_EQ(u_at(64, 65, f.bits), 0) << "left of the span";
        EXPECT_TRUE(guards_intact());
    }
}

// Clipped on the left to 40 pixels, the gradients stay those of the whole row: the last 8
// pixels step toward the exact value 48 pixels from the right end.
TEST_F(PerspTest, ShortLastSegmentStepsBeyondTheSpan)
{
    target(80, 3);
    tex_of_u(8);
    row(-25, 39);
    poly_fill_ptex8(nullptr);
    EXPECT_EQ(u_at(39, 32, 8), 35);
    EXPECT_EQ(u_at(39, 39, 8), 47);
}

// Clipped on the right, the exact values are taken anew where the drawn span starts.
TEST_F(PerspTest, RightClipRecomputesTheExactValues)
{
    target(60, 3);
    tex_of_u(8);
    row(0, 64);
    poly_fill_ptex8(nullptr);
    EXPECT_EQ(px8(59, 1), 4);    // 5 pixels in: 268,800 / (123 / 128) = 4.27 texels
    EXPECT_EQ(px8(43, 1), 20);   // next segment start: 20.6 (21.25 unclipped)
}

TEST_F(PerspTest, RowsWithoutPositiveDistanceAreSkipped)
{
    struct {
        int zl, zr;
    } cases[] = {{0, 1}, {2, 0}, {-1, 1}, {2, -5}};
    for (const auto &c : cases) {
        target(80, 3);
        tex_of_u(8);
        memset(poly_target, 0x77, 80 * 3);
        row(0, 64, c.zl, c.zr);
        poly_fill_ptex8(nullptr);
        EXPECT_EQ(px8(64, 1), 0x77) << c.zl << " " << c.zr;
    }
}

float z_word(uint32_t w)
{
    float f;
    memcpy(&f, &w, 4);
    return f;
}

uint32_t word_of(float f)
{
    uint32_t w;
    memcpy(&w, &f, 4);
    return w;
}

// Mode 100 keeps 1 / distance as floats, larger nearer: w runs 1 - j / 128 from the right end.
TEST_F(PerspTest, FloatZBufferTestAndWrite)
{
    struct {
        const char *name;
        float stored;
        int last_drawn;   // pixels j = 0 .. last_drawn are drawn
    } cases[] = {
        {"farther everywhere", 0.0f, 64},
        {"nearer from j = 26 on", 0.8f, 25},
        {"nearer everywhere", 2.0f, -1},
        {"not a number lets every pixel through", std::numeric_limits<float>::quiet_NaN(), 64},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        target(80, 3);
        tex_of_u(8);
        memset(poly_target, 0x77, 80 * 3);
        ASSERT_EQ(poly_zbuffer_enable(1), 0);
        for (int i = 0; i < 80 * 3; i++)
            poly_zbuffer[i] = word_of(c.stored);
        row(0, 64);
        poly_fill_ptex8_z(nullptr);
        for (const UCase &u : full_span) {
            bool drawn = u.j <= c.last_drawn;
            uint32_t z = poly_zbuffer[80 + 64 - u.j];
            EXPECT_EQ(px8(64 - u.j, 1), drawn ? u.u : 0x77) << u.j;
            if (drawn) {
                EXPECT_EQ(z_word(z), (float)(1.0 - u.j / 128.0)) << u.j;
            } else {
                EXPECT_EQ(z, word_of(c.stored)) << u.j;
            }
        }
        poly_zbuffer_enable(0);
    }
}

}   // namespace
