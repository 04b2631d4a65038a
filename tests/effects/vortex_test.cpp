// Vortex effect: tables, the tunnel layer with the figure, the doubled swirl, failed set-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "assets/assets.h"
#include "effects/fx_vortex.h"

namespace {

constexpr int W = 320, H = 240;
constexpr uint32_t figure = 0x0F000000, outline = 0xF0000000;

int cell(int x, int y)
{
    return y * 512 + x;
}

// Tunnel colour of screen pixel (c, r) with tunnel offset o1.
uint32_t tunnel(int c, int r, int o1)
{
    int m = cell(148 + c, 200 + r);
    return fx_vortex_ramp[fx_vortex_texture[(fx_vortex_dist[m] + o1) * 256 + fx_vortex_wave[fx_vortex_angle[m]]]];
}

// What the swirl iteration (x, y) adds to each channel, with swirl offset o2.
uint32_t swirl_add(int x, int y, int o2)
{
    int m = cell(210 + x, 147 + y);
    uint32_t i = fx_vortex_texture[(4 * fx_vortex_dist[m] + o2) * 256 + fx_vortex_wave[fx_vortex_angle[m]]];
    uint32_t k = fx_vortex_ramp[i], e = 0;
    for (int s = 0; s <= 16; s += 8)
        e |= (((k >> s) & 0xFF) * i >> 8) << s;
    return e;
}

bool in_swirl(int c, int r)
{
    return (c >= 32 && c <= 141 && r >= 65 && r <= 164) || (c >= 70 && c <= 179 && r >= 45 && r <= 144);
}

class Vortex : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx_vortex_init();
        ASSERT_NE(fx_vortex_picture, nullptr);
    }
    void TearDown() override { fx_vortex_free(); }
};

TEST_F(Vortex, Tables)
{
    // Distances and angles around the centre: right is angle 0, up 64, left 127, down -64;
    // the factor 128 / 3.141593 lies just below 128 / pi, so -32 and 96 truncate to -31 and 95.
    const struct {
        int x, y, d, a;
    } cells[] = {
        {256, 256, 0, (uint8_t)-31}, {255, 255, 0, 95},  {355, 255, 99, 0},  {255, 155, 100, 64},
        {155, 256, 100, (uint8_t)-127}, {256, 356, 100, (uint8_t)-63}, {0, 255, 255, 127},
    };
    for (const auto &c : cells) {
        EXPECT_EQ(fx_vortex_dist[cell(c.x, c.y)], c.d) << c.x << "," << c.y;
        EXPECT_EQ(fx_vortex_angle[cell(c.x, c.y)], c.a) << c.x << "," << c.y;
    }
    // Ramp: red linear, green and blue quadratic.
    EXPECT_EQ(fx_vortex_ramp[0], 0u);
    EXPECT_EQ(fx_vortex_ramp[16], 0x100101u);
    EXPECT_EQ(fx_vortex_ramp[255], 0xFFFEFEu);
    // Texture: row 0 full, fading rows with the odd columns one row behind, rows 256 on empty.
    const uint8_t *t = fx_vortex_texture;
    for (int c = 0; c < 256; c++) {
        EXPECT_EQ(t[c], 255);
        EXPECT_EQ(t[256 + c], 255) << c; // row 1: a = 0 for even columns, row 0 for odd ones
        EXPECT_EQ(t[255 * 256 + c], 0);
    }
    for (int k = 0; k < 256; k += 4)
        for (int j = 2; j < 256; j++) {
            const uint8_t *row = t + j * 256;
            ASSERT_EQ(row[k], row[k + 2]);
            ASSERT_EQ(row[k + 1], row[k - 256]);
            ASSERT_EQ(row[k + 3], row[k - 256]);
            ASSERT_LE(row[k], row[k - 256]);
            // Fall-off of 1.4375 to 1.55625 a row.
            ASSERT_GE(row[k], std::max(0, (int)(255 - 1.55625 * (j - 1)) - 1));
            ASSERT_LE(row[k], std::max(0, (int)(255 - 1.4375 * (j - 1)) + 1));
        }
    EXPECT_TRUE(std::all_of(t + 256 * 256, t + 512 * 256, [](uint8_t v) { return v == 0; }));
}

TEST_F(Vortex, ValuesAtTimeZero)
{
    const uint32_t *out = fx_vortex_frame(0);
    EXPECT_EQ(fx_vortex_wave[0], 30); // 256 + 0 + 30, wrapped
    // wave[i] at t = 0: 256 + 50 sin(0.1 i) + 30 cos(0.05 i), low byte.
    EXPECT_EQ(fx_vortex_wave[16], (uint8_t)(int)(256 + 50 * std::sin(1.6) + 30 * std::cos(0.8)));
    // Outside the figure and the swirl the tunnel shows with o1 = 40.
    int checked = 0, differs = 0;
    for (int r = 0; r < H; r++)
        for (int c = 0; c < W; c++) {
            uint32_t p = fx_vortex_picture[r * W + c];
            if ((p & figure) || in_swirl(c, r))
                continue;
            ASSERT_EQ(out[r * W + c], tunnel(c, r, 40)) << c << "," << r;
            checked++;
            differs += tunnel(c, r, 39) != tunnel(c, r, 40);
        }
    EXPECT_GT(checked, 10000);
    EXPECT_GT(differs, 100);
}

TEST_F(Vortex, FigureAndOutline)
{
    const double t = 37.25;
    const uint32_t *out = fx_vortex_frame(t);
    int o1 = (int)(10 + 30 * std::cos(0.1 * t));
    int inside = 0, edge = 0, bright = 0;
    for (int r = 0; r < H; r++)
        for (int c = 0; c < W; c++) {
            uint32_t p = fx_vortex_picture[r * W + c];
            if (!(p & figure) || in_swirl(c, r))
                continue;
            if (p & outline) {
                uint32_t v = tunnel(c, r, o1);
                ASSERT_EQ(out[r * W + c], ((p >> 1) & 0x7F7F7F) + ((v >> 1) & 0x7F7F7F)) << c << "," << r;
                edge++;
                bright += (v & 0xFF0000) > 0xC00000;
            } else {
                ASSERT_EQ(out[r * W + c], p & 0xFFFFFF) << c << "," << r;
                inside++;
            }
        }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(edge, 100);
    EXPECT_GT(bright, 0);
}

TEST_F(Vortex, OutlineFlagsFollowTheFourNeighbours)
{
    // Every outline pixel is a figure pixel with an outside neighbour, and no other pixel.
    int outlines = 0;
    for (int r = 0; r < H; r++)
        for (int c = 0; c < W; c++) {
            uint32_t p = fx_vortex_picture[r * W + c];
            bool fig = p & figure, out_nb = false;
            if (r >= 1 && r <= 238 && c >= 1 && c <= 318)
                for (int d : {-1, 1, -W, W})
                    out_nb |= !(fx_vortex_picture[r * W + c + d] & figure);
            ASSERT_EQ((p & outline) != 0, fig && out_nb) << c << "," << r;
            ASSERT_TRUE((p >> 24) == 0 || (p >> 24) == 0x0F || (p >> 24) == 0xFF);
            outlines += (p & outline) != 0;
        }
    EXPECT_GT(outlines, 100);
}

// With the whole picture an inside figure of one colour, the output is that colour plus
// the swirl alone.
void flat_figure(uint32_t colour)
{
    for (int i = 0; i < W * H; i++)
        fx_vortex_picture[i] = figure | colour;
}

TEST_F(Vortex, SwirlCopiesAndWhereEachLands)
{
    flat_figure(0);
    for (double t : {0.0, 12.5, 300.0}) {
        const uint32_t *out = fx_vortex_frame(t);
        int o2 = (int)(60 - 60 * std::cos(0.1 * t));
        if (t == 0) {
            EXPECT_EQ(o2, 0);
        }
        for (int r = 0; r < H; r++)
            for (int c = 0; c < W; c++) {
                bool first = c >= 32 && c <= 141 && r >= 65 && r <= 164;
                bool second = c >= 70 && c <= 179 && r >= 45 && r <= 144;
                uint32_t v = out[r * W + c];
                uint32_t want = v; // where both land: OverlapAddsBothCopies
                if (!first && !second)
                    want = 0;
                else if (first && !second) // columns 32 to 69, and rows 145 to 164
                    want = swirl_add(c - 32, r, o2);
                else if (second && !first) // rows 45 to 64, and columns 142 to 179
                    want = swirl_add(c - 70, r + 20, o2);
                ASSERT_EQ(v, want) << c << "," << r;
            }
    }
}

TEST_F(Vortex, OverlapAddsBothCopies)
{
    flat_figure(0);
    const uint32_t *out = fx_vortex_frame(50);
    int o2 = (int)(60 - 60 * std::cos(5.0));
    int sums = 0;
    for (int r = 65; r <= 144; r++)
        for (int c = 70; c <= 141; c++) {
            uint32_t a = swirl_add(c - 32, r, o2), b = swirl_add(c - 70, r + 20, o2), want = 0;
            for (int s = 0; s <= 16; s += 8)
                want |= std::min(255u, (a >> s & 0xFF) + (b >> s & 0xFF)) << s;
            ASSERT_EQ(out[r * W + c], want) << c << "," << r;
            sums += a && b;
        }
    EXPECT_GT(sums, 100);
}

TEST_F(Vortex, SwirlChannelsSaturate)
{
    flat_figure(0xF0F0F0);
    const uint32_t *out = fx_vortex_frame(0);
    int saturated = 0;
    for (int r = 45; r <= 164; r++)
        for (int c = 32; c <= 179; c++) {
            uint32_t v = out[r * W + c];
            ASSERT_EQ(v >> 24, 0u);
            for (int s = 0; s <= 16; s += 8)
                ASSERT_GE(v >> s & 0xFF, 0xF0u) << c << "," << r;
            saturated += (v & 0xFF0000) == 0xFF0000;
        }
    EXPECT_GT(saturated, 100);
    // The centre of the swirl, at o2 = 0: intensity 255 added to 0xF0 in every channel.
    EXPECT_EQ(out[108 * W + 77], 0xFFFFFFu);
}

// Fails the allocation numbered fail_at (0 to 4) of the set-up.
int alloc_count, fail_at;
void *failing_alloc(size_t bytes)
{
    return alloc_count++ == fail_at ? nullptr : std::malloc(bytes);
}

TEST(VortexSetup, FailedAllocationGivesBlackFrames)
{
    for (fail_at = 0; fail_at < 5; fail_at++) {
        alloc_count = 0;
        fx_vortex_alloc = failing_alloc;
        fx_vortex_init();
        fx_vortex_alloc = std::malloc;
        for (double t : {0.0, 100.0}) {
            uint32_t *out = fx_vortex_frame(t);
            ASSERT_NE(out, nullptr);
            for (int i = 0; i < W * H; i++)
                ASSERT_EQ(out[i], 0u) << fail_at << " " << i;
            out[7] = 0x123456; // the caller may draw into it
        }
        fx_vortex_free();
    }
}

TEST(VortexSetup, FigureThatDoesNotDecodeGivesBlackFrames)
{
    static const uint8_t junk[16] = {'F', 'O', 'R', 'M', 0, 0, 0, 8, 'J', 'U', 'N', 'K'};
    const asset_ref bad{junk, sizeof junk};
    fx_vortex_source = &bad;
    fx_vortex_init();
    fx_vortex_source = &pic_vortex;
    const uint32_t *out = fx_vortex_frame(10);
    for (int i = 0; i < W * H; i++)
        ASSERT_EQ(out[i], 0u) << i;
    fx_vortex_free();
}

} // namespace
