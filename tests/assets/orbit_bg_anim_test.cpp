// The orbit scene's background animation: a loop without a seam, the head clear of the sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/assets.h"

namespace {

const uint8_t *frame_pixels(uint32_t k)
{
    uint32_t off;
    std::memcpy(&off, anim_orbit_bg.data + 4 + 4 * k, 4);
    return anim_orbit_bg.data + off + 768;
}

// Sum of the absolute colour differences of two frames (all frames share the palette).
long changed(uint32_t a, uint32_t b)
{
    const uint8_t *pal = frame_pixels(0) - 768;
    const uint8_t *p = frame_pixels(a), *q = frame_pixels(b);
    long n = 0;
    for (int i = 0; i < 160 * 120; i++)
        for (int c = 0; c < 3; c++)
            n += std::abs(pal[3 * p[i] + c] - pal[3 * q[i] + c]);
    return n;
}

// Frame 50 runs into frame 0 as any frame runs into the next.
TEST(OrbitBackground, LoopsWithoutASeam)
{
    long most = 0;
    for (uint32_t k = 0; k + 1 < 51; k++)
        most = std::max(most, changed(k, k + 1));
    EXPECT_GT(most, 0);
    EXPECT_LE(changed(50, 0), most);
    EXPECT_GT(changed(0, 25), 2 * most);   // half a turn away it looks clearly different
}

// The head stands in the middle on black: the side columns stay black, and it covers a
// good part of the frame in every frame.
TEST(OrbitBackground, HeadStandsInTheMiddle)
{
    for (uint32_t k = 0; k < 51; k++) {
        const uint8_t *p = frame_pixels(k);
        int covered = 0;
        for (int y = 0; y < 120; y++)
            for (int x = 0; x < 160; x++) {
                covered += p[160 * y + x] != 0;
                if (x < 20 || x >= 140) {
                    ASSERT_EQ(p[160 * y + x], 0) << "frame " << k << " at " << x << "," << y;
                }
            }
        EXPECT_GT(covered, 160 * 120 / 5) << k;
        EXPECT_LT(covered, 160 * 120 / 2) << k;
    }
}

} // namespace
