// Render-target state: screen size checks, texture slots and the z-buffer's life.
#include "raster_fixture.h"

namespace {

class StateTest : public RasterTest {};

// Each case first resets the target to 100x50x32, so a refused size shows up as poly_width,
// poly_height and poly_bpp all keeping those values. The cases accept widths up to 640 and heights
// up to 480, and refuse 641, 481, zero and negative sizes. They accept 8, 9 and 32 bits and refuse
// 7.
TEST_F(StateTest, SetScreenAcceptsOnlySizesTheTablesHold)
{
    struct {
        int32_t w, h, bits, result;
    } cases[] = {
        {640, 480, 8, 0}, {1, 1, 32, 0},   {320, 240, 9, 0},  {641, 480, 8, 1}, {640, 481, 8, 1},
        {320, 0, 8, 1},   {0, 240, 8, 1},  {320, 240, 7, 1},  {-5, 240, 8, 1},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(poly_set_screen(100, 50, 32), 0);
        EXPECT_EQ(poly_set_screen(c.w, c.h, c.bits), c.result) << c.w << "x" << c.h << "x" << c.bits;
        if (c.result == 0) {
            EXPECT_EQ(poly_width, c.w);
            EXPECT_EQ(poly_height, c.h);
            EXPECT_EQ(poly_bpp, c.bits);
        } else {
            EXPECT_EQ(poly_width, 100);
            EXPECT_EQ(poly_height, 50);
            EXPECT_EQ(poly_bpp, 32);
        }
    }
}

TEST_F(StateTest, SetTextureFillsOnlySlotsOneAndTwo)
{
    // Slots 0 and 3 are out of range, so c must reach neither poly_tex1 nor poly_tex2.
    texture a = 1, b = 2, c = 3;
    poly_set_texture(&a, 1);
    poly_set_texture(&b, 2);
    poly_set_texture(&c, 0);
    poly_set_texture(&c, 3);
    EXPECT_EQ(poly_tex1, &a);
    EXPECT_EQ(poly_tex2, &b);
}

TEST_F(StateTest, ZBufferIsMadeZeroedOnceAndFreedSafely)
{
    // A 5x3 target gives a 15-word z-buffer, so the zero check covers indices 0 to 14.
    target(5, 3);
    EXPECT_EQ(poly_zbuffer_enable(0), 0);   // none to free
    EXPECT_EQ(poly_zbuffer, nullptr);
    ASSERT_EQ(poly_zbuffer_enable(1), 0);
    ASSERT_NE(poly_zbuffer, nullptr);
    for (int i = 0; i < 15; i++)
        EXPECT_EQ(poly_zbuffer[i], 0u);
    poly_zbuffer[7] = 1234;
    uint32_t *first = poly_zbuffer;
    // Enabling while a buffer exists returns 1 and keeps that buffer, so the marker written at
    // index 7 must survive.
    EXPECT_EQ(poly_zbuffer_enable(1), 1);   // the first one and its contents stay
    EXPECT_EQ(poly_zbuffer, first);
    EXPECT_EQ(poly_zbuffer[7], 1234u);
    EXPECT_EQ(poly_zbuffer_enable(0), 0);
    EXPECT_EQ(poly_zbuffer, nullptr);
}

}   // namespace
