// pic_vortex as the vortex frame reads it: every pixel where the tunnel shows (index 0) or
// blends in (a figure pixel with an index-0 neighbour) lies at a distance of 52 to 220 from
// the tunnel's centre, so the texture rows read stay inside the texture and the map cells
// read were written.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/assets.h"
#include "picture/iff.h"

namespace {

TEST(VortexArt, TunnelPixelsLieInTheBand)
{
    std::vector<uint8_t> pix(320 * 240), palette(768);
    ASSERT_EQ(iff_decode(pic_vortex, pix.data(), palette.data()), -1);
    auto at = [&](int x, int y) { return pix[(size_t)y * 320 + x]; };
    int outside = 0, outline = 0;
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++) {
            bool edge = false;
            if (at(x, y) && y >= 1 && y <= 238 && x >= 1 && x <= 318)
                edge = !at(x - 1, y) || !at(x + 1, y) || !at(x, y - 1) || !at(x, y + 1);
            if (at(x, y) && !edge)
                continue;
            int d = (int)std::sqrt((x - 107.5) * (x - 107.5) + (y - 55.5) * (y - 55.5));
            ASSERT_GE(d, 52) << x << "," << y;
            ASSERT_LE(d, 220) << x << "," << y;
            (edge ? outline : outside)++;
        }
    // A figure cut out against a good share of tunnel.
    EXPECT_GT(outside, 320 * 240 / 4);
    EXPECT_GT(outline, 300);
}

} // namespace
