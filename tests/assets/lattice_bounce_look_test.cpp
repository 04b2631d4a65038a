// How the lattice and the bounce read on screen with the built-in art: the flight through the
// lattice looks into the bars, not out into the black, and the ball is lit bright enough to
// show its pattern. The frames are those that parts G and M of the show draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/assets.h"
#include "effects/fx_bounce.h"
#include "effects/fx_lattice.h"
#include "picture/frame.h"
#include "picture/iff.h"
#include "tools/showlook/look_measure.h"

namespace {

// Part G draws the lattice at the absolute ticks 3329 to 4096.
TEST(LatticeBounceLook, LatticeFlightLooksIntoTheBars)
{
    ASSERT_EQ(fx_lattice_init(), 0);
    std::vector<uint32_t> frame(frame_pixels);
    std::vector<double> black;
    for (int32_t t = 3329; t <= 4096; t += 4) {
        fx_lattice_frame(frame.data(), t);
        black.push_back(look_black_share(frame.data()));
    }
    fx_lattice_free();
    EXPECT_LE(look_median(black), 0.38);
    EXPECT_LE(look_longest_run_above(black, 0.70), 4); // at most 16 ticks in a row
}

// Part M draws the bounce from tick 256 of the effect; the ball rests from tick 539. The ball's
// pixels are those that the render drew in the rows laid over the background.
TEST(LatticeBounceLook, BallIsLitBrightBeforeItRests)
{
    ASSERT_EQ(fx_bounce_init(), 0);
    std::vector<uint32_t> frame(frame_pixels);
    double darkest = 255;
    for (int32_t t = 256; t < 539; t += 4) {
        fx_bounce_frame(frame.data(), t);
        double sum = 0;
        int count = 0;
        for (int i = 0; i < 320 * look_render_rows; i++)
            if (fx_bounce_render[i])
                sum += look_luma(frame[i]), count++;
        ASSERT_GT(count, 500) << t; // the whole ball is in the picture
        darkest = std::min(darkest, sum / count);
    }
    fx_bounce_free();
    EXPECT_GE(darkest, 120);
}

// The environment picture lights both: its 15 shades are all used, over the part that the
// normals reach they lean to the light end without piling up on one shade, and its light
// ramp (entries 0 to 15) runs from black to near white.
TEST(LatticeBounceLook, EnvironmentPictureSpreadsOverItsRamp)
{
    std::vector<uint8_t> pix(320 * 200), palette(768);
    ASSERT_EQ(iff_decode(pic_envmap, pix.data(), palette.data()), -1);
    int count[256] = {0}, seen = 0;
    double sum = 0;
    for (int y = 5; y <= 194; y++)
        for (int x = 7; x <= 249; x++) {
            double u = (x - 128) / 121.0, v = (y - 100) / 95.0;
            if (u * u + v * v > 1)
                continue;
            count[pix[(size_t)y * 320 + x]]++;
            sum += pix[(size_t)y * 320 + x];
            seen++;
        }
    for (int l = 0; l < 15; l++) {
        EXPECT_GT(count[l], 0) << "shade " << l;
        EXPECT_LT(count[l], seen / 5) << "shade " << l;
    }
    EXPECT_GE(sum / seen, 9.0);
    for (int c = 0; c < 3; c++) {
        EXPECT_EQ(palette[c], 0);
        EXPECT_GE(palette[3 * 14 + c], 230);
    }
}

} // namespace
