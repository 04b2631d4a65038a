// The X11 sets without a server: the set table, each blitter's image and the unused 24-bit set.
#include <gtest/gtest.h>

#include <cstring>

#include "display/vid.h"
#include "tests/xgraft/xt_frame.h"
#include "xgraft/vid_x11.h"

namespace {

struct set_case {
    int set;
    vid_blitter_fn blitter;
    // Bytes per pixel in the image buffer, not of the frame.
    int bytes;      // bytes of one image pixel
    // Width times bytes per pixel. For example, set 4 is 640 pixels of 2 bytes, which is 1,280.
    int line_bytes; // image bytes a line
};

void PrintTo(const set_case &c, std::ostream *os)
{
    *os << "set " << c.set;
}

// Odd sets are single-size and even sets are doubled, matching vid_x11_set_for. Sets 5 to 8 all
// use the 32-bit copy blitters.
const set_case set_cases[] = {
    {1, vid_x11_gray_blit, 1, 320},         {2, vid_x11_raster_blit, 1, 640},
    {3, vid_x11_rgb565_blit, 2, 640},       {4, vid_x11_rgb565_x2_blit, 2, 1280},
    {5, vid_x11_copy32_blit, 4, 1280},      {6, vid_x11_copy32_x2_blit, 4, 2560},
    {7, vid_x11_copy32_blit, 4, 1280},      {8, vid_x11_copy32_x2_blit, 4, 2560},
};

uint32_t image_pixel(const uint8_t *buf, const set_case &c, int x, int y)
{
    uint32_t v = 0;
    // Only c.bytes bytes are copied into v. On a little-endian host they fill its low end and the
    // rest stays 0.
    std::memcpy(&v, buf + c.line_bytes * y + c.bytes * x, (size_t)c.bytes);
    return v;
}

class VidX11Set : public ::testing::TestWithParam<set_case> {};

TEST_P(VidX11Set, InstallsItsBlitterWhichDrawsTheWholeImage)
{
    const set_case &c = GetParam();
    // Cleared first, so the next check shows that vid_install set the blitter.
    vid_blitter = nullptr;
    EXPECT_EQ(vid_install(c.set), 1);
    EXPECT_EQ(vid_blitter, c.blitter);

    std::vector<uint32_t> frame = xt_test_frame();
    std::vector<uint8_t> buf(vid_x11_image_buf_size, 0);
    // 76800 is 320 × 240, the whole frame.
    vid_blit(buf.data(), frame.data(), 76800);
    int w = xt_set_width(c.set), h = xt_set_height(c.set);
    // Mismatches are counted, not asserted one by one, so a failure reports how many pixels are
    // wrong.
    int bad = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            bad += image_pixel(buf.data(), c, x, y) != xt_expected_pixel(c.set, frame, x, y);
    EXPECT_EQ(bad, 0);
    // Nothing is written past the image.
    for (size_t i = (size_t)c.line_bytes * h; i < buf.size(); i++)
        ASSERT_EQ(buf[i], 0) << "byte " << i;
}

INSTANTIATE_TEST_SUITE_P(Sets, VidX11Set, ::testing::ValuesIn(set_cases),
                         [](const auto &info) { return "set" + std::to_string(info.param.set); });

TEST(VidX11Install, UnknownSetsInstallNothing)
{
    for (int set : {0, 9, -1}) {
        // A real blitter is preset, so an unknown set is shown to replace it with vid_blit_none
        // rather than leave it.
        vid_blitter = vid_x11_gray_blit;
        EXPECT_EQ(vid_install(set), 0);
        EXPECT_EQ(vid_blitter, vid_blit_none);
    }
}

TEST(VidX11SetFor, BytesAndPixelSizeChooseTheSet)
{
    for (int bytes = 1; bytes <= 4; bytes++) {
        // For one byte this gives sets 1 and 2; for four bytes it gives sets 7 and 8.
        EXPECT_EQ(vid_x11_set_for(bytes, 0), 2 * bytes - 1);
        EXPECT_EQ(vid_x11_set_for(bytes, 1), 2 * bytes);
    }
}

// Pixels are packed as 3 bytes, low byte first, so a line is 320 × 3 = 960 bytes. Rows 200 to 239
// are not written, so everything from byte 960 × 200 on stays 0.
TEST(VidX11Rgb888, PacksRowsZeroTo199Only)
{
    EXPECT_EQ(vid_x11_rgb888_init(), 1);
    EXPECT_EQ(vid_blitter, vid_x11_rgb888_blit);
    std::vector<uint32_t> frame = xt_test_frame();
    std::vector<uint8_t> buf(vid_x11_image_buf_size, 0);
    vid_blit(buf.data(), frame.data(), 76800);
    EXPECT_EQ(buf[0], 0x40);
    EXPECT_EQ(buf[1], 0x80);
    EXPECT_EQ(buf[2], 0xFF);
    for (int y : {1, 199})
        for (int x : {0, 5, 319})
            for (int k = 0; k < 3; k++)
                EXPECT_EQ(buf[960 * y + 3 * x + k], frame[320 * y + x] >> (8 * k) & 255);
    for (size_t i = 960 * 200; i < buf.size(); i++)
        ASSERT_EQ(buf[i], 0) << "byte " << i;
}

TEST(VidX11Colours, GreyAndRasterCells)
{
    // Zeroing first means a cell with flags 0 is one that the fill left alone.
    std::memset(vid_x11_colors, 0, sizeof vid_x11_colors);
    vid_x11_fill_gray();
    // The grey values fit 65535 × i / 96: cell 95 gives 64852, cell 48 gives 32767. Cells from 96
    // on are untouched.
    EXPECT_EQ(vid_x11_colors[95].red, 64852);
    EXPECT_EQ(vid_x11_colors[95].blue, 64852);
    EXPECT_EQ(vid_x11_colors[96].flags, 0);

    std::memset(vid_x11_colors, 0, sizeof vid_x11_colors);
    vid_x11_fill_raster();
    // Red cells fit 65535 × i / 64, so cell 63 is 64511. Cells 64 to 127 stay empty.
    EXPECT_EQ(vid_x11_colors[63].red, 64511);
    EXPECT_EQ(vid_x11_colors[63].green, 0);
    EXPECT_EQ(vid_x11_colors[64].flags, 0);
    EXPECT_EQ(vid_x11_colors[127].flags, 0);
    // The cells from 128 on fit 128 + 16 × blue + green: 168 is 128 + 32 + 8. Cell 255 is green 15
    // and blue 7, both at full scale.
    const XColor &c = vid_x11_colors[168]; // green level 8, blue level 2
    EXPECT_EQ(c.pixel, 168u);
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(c.green, 8 * 0x1111);
    EXPECT_EQ(c.blue, 2 * 65535 / 7);
    EXPECT_EQ(vid_x11_colors[255].green, 65535);
    EXPECT_EQ(vid_x11_colors[255].blue, 65535);
}

} // namespace
