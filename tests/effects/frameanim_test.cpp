// Frame animations: which pixels a decode writes, and with what.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/frameanim.h"

namespace {

// An animation of n frames whose frame f has palette entry i = (i, f, 255 - i) and source
// pixel (x, y) = index (x + 3 y + f) & 255.
std::vector<uint8_t> make_anim(uint32_t n)
{
    // The layout is a 4-byte frame count, then one 4-byte offset per frame, then frames of 19968
    // bytes each: 768 palette bytes followed by 160 × 120 source pixels.
    std::vector<uint8_t> a(4 + 4 * n + 19968 * n);
    std::memcpy(a.data(), &n, 4);
    for (uint32_t f = 0; f < n; f++) {
        uint32_t off = 4 + 4 * n + 19968 * f;
        std::memcpy(a.data() + 4 + 4 * f, &off, 4);
        uint8_t *p = a.data() + off;
        for (int i = 0; i < 256; i++)
            p[3 * i] = (uint8_t)i, p[3 * i + 1] = (uint8_t)f, p[3 * i + 2] = (uint8_t)(255 - i);
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 160; x++)
                p[768 + 160 * y + x] = (uint8_t)(x + 3 * y + f);
    }
    return a;
}

uint32_t colour(uint32_t f, int x, int y)
{
    // The expected pixel packs entry i as i << 16 | f << 8 | 255 − i. For frame 2 at (0, 0), i = 2
    // gives 0x0202FD.
    uint32_t i = (uint32_t)(x + 3 * y + (int)f) & 255;
    return i << 16 | f << 8 | (255 - i);
}

constexpr uint32_t marker = 0xABCDEF01;

// Index 3 of three frames and 0xFFFFFFFF, which would be −1 if read as signed, must both return
// null and leave every destination pixel untouched.
TEST(FrameAnim, FrameIndexIsCheckedUnsigned)
{
    std::vector<uint8_t> a = make_anim(3);
    std::vector<uint32_t> dst(76800, marker);
    EXPECT_EQ(frameanim_decode(3, a.data(), dst.data()), nullptr);
    EXPECT_EQ(frameanim_decode(0xFFFFFFFFu, a.data(), dst.data()), nullptr);
    for (uint32_t v : dst)
        ASSERT_EQ(v, marker);
    EXPECT_EQ(frameanim_decode(2, a.data(), dst.data()), dst.data());
    EXPECT_EQ(dst[0], colour(2, 0, 0));
}

TEST(FrameAnim, ExactlyThe758PixelsKeepTheirValue)
{
    std::vector<uint8_t> a = make_anim(1);
    std::vector<uint32_t> dst(76800, marker);
    frameanim_decode(0, a.data(), dst.data());
    int kept = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            // The untouched pixels are 160 odd columns of row 0, 119 odd rows of column 0 up to
            // row 237, 159 even columns from 2 in row 238, and all 320 pixels of row 239. That
            // totals 758.
            bool expect = (y == 0 && x % 2 == 1) || (x == 0 && y % 2 == 1 && y <= 237) ||
                          (y == 238 && x % 2 == 0 && x >= 2) || y == 239;
            ASSERT_EQ(dst[320 * y + x] == marker, expect) << x << "," << y;
            kept += expect;
        }
    EXPECT_EQ(kept, 758);
}

TEST(FrameAnim, StaggeredDoubling)
{
    std::vector<uint8_t> a = make_anim(1);
    std::vector<uint32_t> dst(76800, marker);
    frameanim_decode(0, a.data(), dst.data());
    struct pixel {
        int x, y, sx, sy;
    };
    // Source (3, 5) must cover (6, 10), (7, 11), (8, 11) and (7, 12), so each source pixel lands
    // near (2x, 2y) in a staggered pattern.
    const pixel cases[] = {
        {6, 10, 3, 5}, {7, 11, 3, 5}, {8, 11, 3, 5}, {7, 12, 3, 5}, // source (3, 5)
        {0, 238, 159, 118},                                       // the wrapped write that stays
        {0, 236, 0, 118},                                         // overwritten by the next row
        {319, 237, 159, 118}, {318, 236, 159, 118},
    };
    for (const pixel &c : cases)
        EXPECT_EQ(dst[320 * c.y + c.x], colour(0, c.sx, c.sy)) << c.x << "," << c.y;
}

TEST(FrameAnim, SourceRow119IsNeverDrawn)
{
    std::vector<uint8_t> a = make_anim(1), b = make_anim(1);
    uint32_t off;
    std::memcpy(&off, b.data() + 4, 4);
    // Only source row 119 of b is changed. Identical outputs show the decode never reads that row.
    std::memset(b.data() + off + 768 + 160 * 119, 0x55, 160);
    std::vector<uint32_t> da(76800, marker), db(76800, marker);
    frameanim_decode(0, a.data(), da.data());
    frameanim_decode(0, b.data(), db.data());
    EXPECT_EQ(da, db);
}

} // namespace
