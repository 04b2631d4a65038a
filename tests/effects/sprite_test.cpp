// Sprite effect: the bouncer's lift, the zoom window and its beats, which pixel covers which,
// the flags of the figure, and a set-up whose allocations fail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "effects/fx_sprite.h"

namespace {

// Real buffers from the set-up, then plain test pictures: no bouncer, no figure, and a
// background whose pixel tells where it came from (column | row << 12).
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx_sprite_init();
        ASSERT_NE(fx_sprite_out, nullptr);
        std::memset(fx_sprite_mask, 0, 320 * 240);
        std::memset(fx_sprite_picture, 0, 4 * 320 * 240);
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++)
                fx_sprite_background[y * 320 + x] = (uint32_t)(x | y << 12);
        fx_sprite_zoom = 0;
        fx_sprite_last_t = 0;
    }
    void TearDown() override { fx_sprite_free(); }
    static uint32_t bg(int x, int y) { return (uint32_t)(x | y << 12); }
    static uint32_t blend(uint32_t a, uint32_t b) { return ((a >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F); }
    // The background under output pixel (x, y) with the window of zoom z.
    static uint32_t window(int z, int x, int y)
    {
        uint32_t w = 6 * z / 5 % 40 + 200, h = z % 40 + 120;
        uint32_t u = (160 - w / 2) * 65536 + x * (w * 65536 / 320);
        uint32_t v = (120 - h / 2) * 65536 + y * (h * 65536 / 200);
        return bg((int)(u >> 16), (int)(v >> 16));
    }
    static int down(int t) { return 40 - (int)(std::sin(t / 30.0) * 20.0); }
    static int across(int t) { return (int)(std::sin(t / 20.0) * 40.0 + 80.0); }
};

TEST_F(SpriteTest, BouncerDropsInAfter510Ticks)
{
    // One bouncer pixel at picture row 200, column 10.
    fx_sprite_mask[200 * 320 + 10] = 3;
    fx_sprite_bouncer[200 * 320 + 10] = 0xABCDEF;
    struct { int t, row; } cases[] = {{510, -1}, {511, 20}, {540, 200}, {570, 20}, {555, 65}};
    for (auto c : cases) {
        uint32_t *out = fx_sprite_frame(c.t, 1);
        int found = -1;
        for (int y = 0; y < 240; y++)
            if (out[y * 320 + 10] == 0xABCDEF)
                found = y;
        EXPECT_EQ(found, c.row) << c.t;
    }
}

TEST_F(SpriteTest, BeatsKeepTheClosestViewAndTheWindowWidensWithout)
{
    struct { int t, beat, zoom; } calls[] = {
        {100, 1, 0}, {101, 1, 0}, {102, 0, 1}, {110, 0, 9}, {120, 0, 19},
        {130, 0, 29}, {131, 0, 29}, {400, 0, 29}, {401, 2, 0}, {404, 0, 3}};
    for (auto c : calls) {
        uint32_t *out = fx_sprite_frame(c.t, c.beat);
        EXPECT_EQ(fx_sprite_zoom, c.zoom) << c.t;
        EXPECT_EQ(fx_sprite_last_t, c.t);
        for (auto p : {std::pair{0, 0}, {319, 239}, {160, 120}, {17, 200}})
            EXPECT_EQ(out[p.second * 320 + p.first], window(c.zoom, p.first, p.second)) << c.t;
    }
    // The closest view is 200 by 120 background pixels at (60, 60), the widest 234 by 149.
    EXPECT_EQ(window(0, 0, 0), bg(60, 60));
    EXPECT_EQ(window(29, 0, 0), bg(43, 46));
}

TEST_F(SpriteTest, WhichPixelCoversWhich)
{
    const int t = 540;  // bouncer in place (lifted by 0)
    const int d = down(t), x = across(t);
    const int r = 100, pr = r - d;  // output row and the figure row drawn there
    const uint32_t bouncer = 0x102030, edge = 0x00F000, inside = 0x0000F0, other = 0xF00000;
    uint32_t *fig = fx_sprite_picture + pr * 320;
    // Figure pixels at output columns 10 and 20 over bouncer pixels.
    for (int c : {10, 20}) {
        fx_sprite_mask[r * 320 + c] = 1;
        fx_sprite_bouncer[r * 320 + c] = bouncer;
    }
    fig[x + 10] = edge | fx_sprite_edge;
    fig[x + 20] = inside | fx_sprite_inside;
    // An edge pixel over the background; a colour-0 pixel of either flag.
    fig[x + 30] = edge | fx_sprite_edge;
    fig[x + 40] = fx_sprite_inside;
    fig[x + 41] = fx_sprite_edge;
    // Figure pixels at columns 150 and 151; mirror images of later pixels land on them.
    fig[x + 150] = inside | fx_sprite_inside;
    fig[x + 151] = edge | fx_sprite_edge;
    fig[x + 169] = other | fx_sprite_inside;  // mirrored to column 150
    fig[x + 168] = other | fx_sprite_inside;  // mirrored to column 151
    // A bouncer pixel where the mirror of the pixel at 30 lands (column 289).
    fx_sprite_mask[r * 320 + 289] = 1;
    fx_sprite_bouncer[r * 320 + 289] = bouncer;

    uint32_t *out = fx_sprite_frame(t, 1);
    uint32_t *row = out + r * 320;
    EXPECT_EQ(row[10], bouncer) << "an edge pixel does not cover the bouncer";
    EXPECT_EQ(row[20], inside) << "an inside pixel does";
    EXPECT_EQ(row[30], blend(edge, window(0, 30, r))) << "edge over background: half and half";
    EXPECT_EQ(row[40], window(0, 40, r)) << "colour 0 is never drawn";
    EXPECT_EQ(row[41], window(0, 41, r));
    EXPECT_EQ(row[150], inside) << "the mirror does not cover the figure's inside";
    EXPECT_EQ(row[151], other) << "but covers its edge";
    EXPECT_EQ(row[169], other) << "the figure's inside covers the mirror";
    EXPECT_EQ(row[289], bouncer) << "the mirror does not cover the bouncer";
    EXPECT_EQ(row[319 - 20], inside) << "mirror image of an inside pixel";
    EXPECT_EQ(row[319 - 10], blend(edge, window(0, 309, r))) << "mirror image of an edge pixel";
    // Rows 0 to D are not drawn into; figure row 0 is never used.
    fx_sprite_picture[0 * 320 + x + 5] = inside | fx_sprite_inside;
    fx_sprite_picture[1 * 320 + x + 5] = inside | fx_sprite_inside;
    out = fx_sprite_frame(t, 1);
    EXPECT_EQ(out[d * 320 + 5], window(0, 5, d));
    EXPECT_EQ(out[(d + 1) * 320 + 5], inside);
    for (int i = 0; i < 320 * 240; i++)
        ASSERT_EQ(out[i] >> 24, 0u) << "every flag cleared";
}

TEST_F(SpriteTest, FigureSwaysWithTime)
{
    // A figure pixel at picture column 200, row 30: shown D rows lower and X columns to the
    // left, and mirrored about the middle.
    fx_sprite_picture[30 * 320 + 200] = 0x4080C0 | fx_sprite_inside;
    struct { int t, d, x; } cases[] = {{0, 40, 80}, {47, 21, 108}, {31, 23, 119}, {141, 59, 107},
                                       {336, 59, 44}};
    for (auto c : cases) {
        EXPECT_EQ(down(c.t), c.d) << c.t;
        EXPECT_EQ(across(c.t), c.x) << c.t;
        c.d = down(c.t), c.x = across(c.t);
        uint32_t *out = fx_sprite_frame(c.t, 1);
        EXPECT_EQ(out[(30 + c.d) * 320 + 200 - c.x], 0x4080C0u) << c.t;
        EXPECT_EQ(out[(30 + c.d) * 320 + 319 - (200 - c.x)], 0x4080C0u) << c.t;
    }
}

TEST(SpriteFlags, EdgeWhereAFourNeighbourIsTransparent)
{
    static uint8_t idx[320 * 240];
    static uint32_t pic[320 * 240];
    std::memset(idx, 5, sizeof idx);
    idx[100 * 320 + 100] = 0;
    for (int i = 0; i < 320 * 240; i++)
        pic[i] = 0x123456;
    fx_sprite_flag(pic, idx);
    struct { int row, col; uint32_t flag; } cases[] = {
        {100, 100, fx_sprite_inside},  // transparent itself, its neighbours are not
        {99, 100, fx_sprite_edge}, {101, 100, fx_sprite_edge},
        {100, 99, fx_sprite_edge}, {100, 101, fx_sprite_edge},
        {99, 99, fx_sprite_inside}, {101, 101, fx_sprite_inside},
        {0, 5, 0}, {239, 5, 0},        // rows 0 and 239 are not flagged
    };
    for (auto c : cases)
        EXPECT_EQ(pic[c.row * 320 + c.col] & 0xFF000000, c.flag) << c.row << "," << c.col;
    EXPECT_EQ(pic[100 * 320 + 100] & 0xFFFFFF, 0x123456u) << "the colour stays";
    // The picture is one run: a row's last pixel neighbours the next row's first.
    std::memset(idx, 5, sizeof idx);
    idx[51 * 320] = 0;
    idx[60 * 320 + 319] = 0;
    fx_sprite_flag(pic, idx);
    EXPECT_EQ(pic[50 * 320 + 319] & 0xFF000000, fx_sprite_edge);
    EXPECT_EQ(pic[61 * 320] & 0xFF000000, fx_sprite_edge);
}

// Fails the n-th allocation from now (1-based) and passes the others on.
int fail_at;
void *failing_alloc(size_t size)
{
    return --fail_at == 0 ? nullptr : std::malloc(size);
}

TEST(SpriteSetUp, FailedAllocationLeavesABlackFrame)
{
    for (int n = 1; n <= 5; n++) {
        fail_at = n;
        fx_sprite_alloc = failing_alloc;
        fx_sprite_init();
        fx_sprite_alloc = std::malloc;
        EXPECT_EQ(fx_sprite_mask, nullptr) << n;
        EXPECT_EQ(fx_sprite_out, nullptr) << n;
        for (int t : {0, 600}) {
            uint32_t *out = fx_sprite_frame(t, t == 0);
            ASSERT_NE(out, nullptr);
            for (int i = 0; i < 320 * 240; i++)
                ASSERT_EQ(out[i], 0u) << n;
            out[3] = 0x777777;  // the caller's cross-fade may write into it
        }
        fx_sprite_free();
    }
}

TEST(SpriteSetUp, BuiltInPicturesDrawAWholeFrame)
{
    fx_sprite_init();
    ASSERT_NE(fx_sprite_out, nullptr);
    int flagged = 0;
    for (int i = 320; i < 320 * 239; i++)
        flagged += (fx_sprite_picture[i] >> 24) == 0x0F || (fx_sprite_picture[i] >> 24) == 0xF0;
    EXPECT_EQ(flagged, 320 * 238);
    uint32_t *out = fx_sprite_frame(600, 0);
    for (int i = 0; i < 320 * 240; i++)
        ASSERT_EQ(out[i] >> 24, 0u);
    fx_sprite_free();
}

} // namespace
