// Curtain effect: frame choice, the edge, the composition and a set-up that fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/assets.h"
#include "effects/frameanim.h"
#include "effects/fx_curtain.h"

namespace {

constexpr int W = 320, H = 240;

// An animation of 20 frames; frame f is one flat colour (palette entry 0 = 0x0000ff + f << 16)
// except a white top-left source pixel.
std::vector<uint8_t> flat_anim()
{
    const uint32_t n = 20;
    std::vector<uint8_t> a(4 + 4 * n + 19968 * n);
    std::memcpy(a.data(), &n, 4);
    for (uint32_t f = 0; f < n; f++) {
        uint32_t off = 4 + 4 * n + 19968 * f;
        std::memcpy(a.data() + 4 + 4 * f, &off, 4);
        uint8_t *p = a.data() + off;
        p[0] = (uint8_t)(f * 10), p[1] = 0, p[2] = 255;
        p[3] = p[4] = p[5] = 255;
        p[768] = 1;
    }
    return a;
}

uint32_t frame_colour(uint32_t f)
{
    return f * 10 << 16 | 0xff;
}

// What the decode alone gives for frame k on a cleared frame.
std::vector<uint32_t> decoded(const std::vector<uint8_t> &anim, uint32_t k)
{
    std::vector<uint32_t> d(W * H, 0);
    frameanim_decode(k, anim.data(), d.data());
    return d;
}

uint32_t blend(uint32_t a, uint32_t b)
{
    return ((a >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F);
}

class Curtain : public ::testing::Test {
protected:
    void SetUp() override
    {
        anim = flat_anim();
        fx_curtain_anim = anim.data();
        ASSERT_EQ(fx_curtain_init(), 0);
        // A picture whose every pixel tells its place.
        for (int i = 0; i < W * H; i++)
            fx_curtain_picture[i] = 0x800000 | (uint32_t)i;
    }
    void TearDown() override
    {
        fx_curtain_free();
        fx_curtain_anim = saved;
    }
    // Checks column x of out against the decoded animation above the edge e, the blend row
    // and the picture below.
    void expect_column(const uint32_t *out, const std::vector<uint32_t> &anim_frame, int x, int e)
    {
        for (int y = 0; y < H; y++) {
            uint32_t want = y <= e       ? anim_frame[y * W + x]
                            : y == e + 1 ? blend(anim_frame[y * W + x], fx_curtain_picture[y * W + x])
                                         : fx_curtain_picture[y * W + x];
            ASSERT_EQ(out[y * W + x], want) << "column " << x << " row " << y << " edge " << e;
        }
    }
    std::vector<uint8_t> anim;
    const uint8_t *saved = fx_curtain_anim;
};

TEST_F(Curtain, PingPongFrameChoice)
{
    const struct {
        uint32_t n, k;
    } cases[] = {{0, 0}, {1, 1}, {19, 19}, {20, 19}, {21, 18}, {39, 0}, {40, 0}, {41, 1}, {60, 19}};
    for (const auto &c : cases) {
        const uint32_t *out = fx_curtain_frame(c.n);
        // Row 2, column 2 lies above every edge (the edge never rises above row 30).
        EXPECT_EQ(out[2 * W + 2], frame_colour(c.k)) << "n = " << c.n;
    }
}

TEST_F(Curtain, EdgeWithoutSwingIsTheTwoRipples)
{
    // sin(0) = 0: 10 sin(x / 10) + 20 cos(x / 20) + 160, truncated.
    fx_curtain_frame(0);
    const struct {
        int column, edge;
    } cases[] = {{0, 159}, {60, 171}, {160, 180}, {240, 156}, {319, 156}};
    for (const auto &c : cases)
        EXPECT_EQ(fx_curtain_edge[c.column], c.edge) << c.column;
}

TEST_F(Curtain, EveryColumnIsAnimationBlendAndPicture)
{
    for (uint32_t n : {0u, 7u, 23u, 47u, 59u, 60u, 95u}) {
        const uint32_t *out = fx_curtain_frame(n);
        uint32_t k = (n / 20) % 2 ? 19 - n % 20 : n % 20;
        std::vector<uint32_t> ref = decoded(anim, k);
        for (int x = 0; x < W; x++)
            expect_column(out, ref, x, fx_curtain_edge[x]);
    }
}

TEST_F(Curtain, EdgeBetween239And240ShowsOnlyTheAnimation)
{
    // At n = 59 column 129 computes 239.12; at n = 60 column 128 computes 245.37.
    const struct {
        uint32_t n;
        int column;
    } cases[] = {{59, 129}, {60, 128}};
    for (const auto &c : cases) {
        const uint32_t *out = fx_curtain_frame(c.n);
        EXPECT_EQ(fx_curtain_edge[c.column], 240);
        std::vector<uint32_t> ref = decoded(anim, 19); // n = 59 and n = 60 both show frame 19
        for (int y = 0; y < H; y++)
            ASSERT_EQ(out[y * W + c.column], ref[y * W + c.column]) << y;
    }
}

TEST_F(Curtain, EdgeAtTheTopAfterANegativeValue)
{
    // A negative edge value is stored as 0: row 0 animation, row 1 blend, picture below.
    std::vector<uint32_t> out = decoded(anim, 3);
    for (int x = 0; x < W; x++)
        fx_curtain_edge[x] = x % 3 == 0 ? 0 : x % 3 == 1 ? 239 : 240;
    fx_curtain_compose(out.data());
    std::vector<uint32_t> ref = decoded(anim, 3);
    for (int x = 0; x < W; x++)
        expect_column(out.data(), ref, x, fx_curtain_edge[x]);
}

TEST_F(Curtain, WhiteBlendsToFEFEFE)
{
    std::vector<uint32_t> out(W * H, 0xFFFFFF);
    for (int i = 0; i < W * H; i++)
        fx_curtain_picture[i] = 0xFFFFFF;
    for (int x = 0; x < W; x++)
        fx_curtain_edge[x] = 100;
    fx_curtain_compose(out.data());
    EXPECT_EQ(out[101 * W + 50], 0xFEFEFEu);
    EXPECT_EQ(out[100 * W + 50], 0xFFFFFFu);
    EXPECT_EQ(out[102 * W + 50], 0xFFFFFFu);
}

TEST_F(Curtain, CallerWritesDoNotLeakIntoTheNextFrame)
{
    for (uint32_t n : {0u, 33u, 59u}) {
        uint32_t *out = fx_curtain_frame(n);
        std::vector<uint32_t> first(out, out + W * H);
        for (int i = 0; i < W * H; i++)
            out[i] = 0xA5A5A5A5;
        out = fx_curtain_frame(n);
        EXPECT_TRUE(std::equal(first.begin(), first.end(), out)) << n;
        // Columns 0 and 1 and the rows the decode skips are cleared.
        EXPECT_EQ(out[1], 0u);
        EXPECT_EQ(out[1 * W + 0], 0u);
    }
}

// Fails the allocation numbered fail_at (0, 1, 2) of the set-up.
int alloc_count, fail_at;
void *failing_alloc(size_t bytes)
{
    return alloc_count++ == fail_at ? nullptr : std::malloc(bytes);
}

TEST(CurtainSetup, FailedAllocationGivesBlackFrames)
{
    for (fail_at = 0; fail_at < 3; fail_at++) {
        alloc_count = 0;
        fx_curtain_alloc = failing_alloc;
        EXPECT_EQ(fx_curtain_init(), -1) << fail_at;
        fx_curtain_alloc = std::malloc;
        for (uint32_t n : {0u, 20u, 59u}) {
            uint32_t *out = fx_curtain_frame(n);
            ASSERT_NE(out, nullptr);
            for (int i = 0; i < W * H; i++)
                ASSERT_EQ(out[i], 0u) << fail_at << " " << i;
            out[5] = 0xFFFFFF; // the caller may draw into it
        }
        fx_curtain_free();
    }
}

TEST(CurtainSetup, PictureThatDoesNotDecodeGivesBlackFrames)
{
    static const uint8_t junk[16] = {'F', 'O', 'R', 'M', 0, 0, 0, 8, 'J', 'U', 'N', 'K'};
    const asset_ref bad{junk, sizeof junk};
    fx_curtain_source = &bad;
    EXPECT_EQ(fx_curtain_init(), -1);
    fx_curtain_source = &pic_curtain;
    const uint32_t *out = fx_curtain_frame(30);
    for (int i = 0; i < W * H; i++)
        ASSERT_EQ(out[i], 0u) << i;
    fx_curtain_free();
}

TEST(CurtainSetup, BuiltInPictureFillsTheLowerRows)
{
    ASSERT_EQ(fx_curtain_init(), 0);
    const uint32_t *out = fx_curtain_frame(0);
    int lit = 0;
    for (int x = 0; x < W; x++)
        lit += out[239 * W + x] != 0;
    EXPECT_GT(lit, W / 2); // the picture, not the cleared row 239 of the animation
    fx_curtain_free();
}

} // namespace
