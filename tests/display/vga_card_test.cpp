// Our console-graphics layer's card model: planes, display start, lines, refusals, read-back.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "platform/vga.h"
#include "platform/vga_fb.h"

namespace {

// Each test ends back in TEXT with G320x200x16M32 no longer marked missing, so a case that fails
// midway leaves nothing set for the next.
class CardTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        vga_setmode(TEXT);
        vga_markmissing(G320x200x16M32, 0);
    }
};

TEST_F(CardTest, ModesOnOfferAndMissing)
{
    for (int32_t mode : {G320x200x256, G320x240x256, G360x480x256, G640x480x256, G320x200x32K,
                         G320x200x64K, G320x200x16M, G640x480x32K, G640x480x64K, G320x200x16M32})
        EXPECT_TRUE(vga_hasmode(mode)) << mode;
    // Numbers that are not modes are refused, and TEXT is not counted as on offer.
    for (int32_t mode : {TEXT, 1, 7, 9, 19, 32, 34, -1, 1 << 30})
        EXPECT_FALSE(vga_hasmode(mode)) << mode;
    // A mode marked missing drops off the offer and a set of it returns -1 without leaving TEXT;
    // clearing the mark offers it again.
    vga_markmissing(G320x200x16M32, 1);
    EXPECT_FALSE(vga_hasmode(G320x200x16M32));
    EXPECT_EQ(vga_setmode(G320x200x16M32), -1);
    EXPECT_EQ(vga_getmode(), TEXT);
    vga_markmissing(G320x200x16M32, 0);
    EXPECT_EQ(vga_setmode(G320x200x16M32), 0);
    EXPECT_EQ(vga_getmode(), G320x200x16M32);
}

// The plane that vga_copytoplane wrote stays selected: writes through the window reach that
// plane alone, and pixel x of a line lies in plane x & 3 at byte x / 4.
TEST_F(CardTest, CopyToPlaneLeavesItsPlaneSelected)
{
    ASSERT_EQ(vga_setmode(G320x240x256), 0);
    const uint8_t one = 9;
    for (int32_t plane = 0; plane < 4; plane++) {
        vga_copytoplane(&one, 1, 38400, 1, 1, 1, plane);
        graph_mem[80 * 3 + 2] = (uint8_t)(10 + plane);
    }
    for (int32_t x = 8; x < 12; x++)
        EXPECT_EQ(vga_peek(x, 3), 10u + (x & 3)) << x;
    // Pixels 7 and 12 lie in bytes 1 and 3, which no pass wrote.
    EXPECT_EQ(vga_peek(7, 3), 0u);
    EXPECT_EQ(vga_peek(12, 3), 0u);
}

TEST_F(CardTest, PlanarDisplayStartCountsAllFourPlanes)
{
    ASSERT_EQ(vga_setmode(G320x240x256), 0);
    const uint8_t one = 0;
    vga_copytoplane(&one, 1, 38400, 1, 1, 1, 1);
    // A page is 320 * 240 / 4 = 19200 bytes per plane, so this byte starts page 1 in plane 1.
    graph_mem[19200] = 77;   // plane 1, first byte of page 1: pixel 1 of line 0
    EXPECT_EQ(vga_peek(1, 0), 0u);
    // The display start counts bytes over all four planes: 4 * 19200 = 76800 puts page 1 on
    // screen.
    EXPECT_EQ(vga_setdisplaystart(76800), 0);
    EXPECT_EQ(vga_peek(1, 0), 77u);
}

TEST_F(CardTest, DrawScanlineReachesTheSecondPage)
{
    ASSERT_EQ(vga_setmode(G320x200x64K), 0);
    std::vector<uint8_t> line(640);
    for (int i = 0; i < 640; i++)
        line[i] = (uint8_t)i;
    EXPECT_EQ(vga_drawscanline(200 + 5, line.data()), 0);
    EXPECT_EQ(vga_peek(3, 5), 0u);
    // 320 * 200 * 2 = 128000 bytes, the start of the second page.
    EXPECT_EQ(vga_setdisplaystart(128000), 0);
    EXPECT_EQ(vga_peek(3, 5), 0x0706u);
}

// Requests past the card are refused and change nothing.
TEST_F(CardTest, RefusesWhatLiesPastTheCard)
{
    ASSERT_EQ(vga_setmode(G640x480x64K), 0);
    std::vector<uint8_t> line(1280, 0xFF);
    EXPECT_EQ(vga_drawscanline(960, line.data()), -1);
    EXPECT_EQ(vga_drawscanline(-1, line.data()), -1);
    EXPECT_EQ(vga_drawscanline(959, line.data()), 0);
    EXPECT_EQ(vga_setdisplaystart(614400), 0);
    EXPECT_EQ(vga_setdisplaystart(614401), -1);
    EXPECT_EQ(vga_setdisplaystart(-2), -1);
    EXPECT_EQ(vga_getdisplaystart(), 614400);
    EXPECT_EQ(vga_peek(0, 479), 0xFFFFu);

    ASSERT_EQ(vga_setmode(G360x480x256), 0);
    const uint8_t block[4] = {1, 2, 3, 4};
    uint8_t *window = graph_mem;
    vga_copytoplane(block, 2, 65535, 1, 2, 1, 2);   // one byte over the plane's end
    vga_copytoplane(block, 1, 0, 1, 1, 1, 4);       // no plane 4
    vga_copytoplane(block, 1, -1, 1, 1, 1, 1);
    vga_copytoplane(block, 1, 1, -100, 1, 2, 1);
    // Refused copies neither move the window nor write pixel 0.
    EXPECT_EQ(graph_mem, window);
    EXPECT_EQ(vga_peek(0, 0), 0u);
    // A plane holds 65536 bytes and a page 360 * 480 / 4 = 43200 of them, so the last full page
    // starts there; starts go in steps of 4.
    EXPECT_EQ(vga_setdisplaystart(4 * (65536 - 43200)), 0);
    EXPECT_EQ(vga_setdisplaystart(4 * (65536 - 43200) + 4), -1);
    // Palette entries run from 0 to 255.
    EXPECT_EQ(vga_setpalette(256, 1, 1, 1), -1);
    EXPECT_EQ(vga_setpalette(-1, 1, 1, 1), -1);

    // In TEXT every drawing request is refused, peek reads 0 and read-back returns 0.
    ASSERT_EQ(vga_setmode(TEXT), 0);
    EXPECT_EQ(vga_drawscanline(0, line.data()), -1);
    EXPECT_EQ(vga_setdisplaystart(0), -1);
    EXPECT_EQ(vga_peek(0, 0), 0u);
    uint8_t rgb[3];
    EXPECT_EQ(vga_readback(rgb, sizeof rgb), 0);
}

// Read-back widens every pixel format to 8-bit components.
TEST_F(CardTest, ReadBackWidensEachFormat)
{
    struct widen_case {
        int32_t mode;
        std::vector<uint8_t> pixel;   // the bytes of pixel 0 in video memory
        uint8_t r, g, b;
    };
    const widen_case cases[] = {
        {G320x200x32K, {0xFF, 0x7F}, 255, 255, 255},
        {G320x200x32K, {0x08, 0x7E}, 255, 132, 66},      // 31, 16, 8
        {G640x480x64K, {0xFF, 0xFF}, 255, 255, 255},
        {G640x480x64K, {0x08, 0xFC}, 255, 130, 66},      // 31, 32, 8
        {G320x200x16M, {0x40, 0x80, 0xFF}, 255, 128, 64},
        {G320x200x16M32, {0x40, 0x80, 0xFF, 0x99}, 255, 128, 64},
        {G640x480x256, {200}, 255, 4, 0},                 // palette entry 200 = 63, 1, 0
    };
    for (const widen_case &c : cases) {
        ASSERT_EQ(vga_setmode(c.mode), 0);
        // Set on every pass, but only the 256-colour case reads it.
        vga_setpalette(200, 63, 1, 0);
        std::memcpy(graph_mem, c.pixel.data(), c.pixel.size());
        const vga_modeinfo *m = vga_getmodeinfo();
        std::vector<uint8_t> rgb(m->width * m->height * 3);
        // A buffer one byte short of width * height * 3 is refused with 0; the exact size returns
        // 1.
        EXPECT_EQ(vga_readback(rgb.data(), (int32_t)rgb.size() - 1), 0);
        ASSERT_EQ(vga_readback(rgb.data(), (int32_t)rgb.size()), 1);
        EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{c.r, c.g, c.b}))
            << "mode " << c.mode;
    }
}

// Framebuffer pixels in several layouts: each component keeps its top bits in its field.
TEST(FramebufferPixel, Layouts)
{
    const uint8_t rgb[4][3] = {{255, 128, 64}, {0, 0, 255}, {1, 2, 3}, {255, 255, 255}};
    struct layout_case {
        const char *name;
        vga_fb_format format;
        uint32_t expected[4];
    };
    const layout_case cases[] = {
        {"xrgb32", {4, 8, 2, 2, 16, 8, 8, 8, 0, 8}, {0xFF8040, 0x0000FF, 0x010203, 0xFFFFFF}},
        {"rgb565", {2, 4, 2, 2, 11, 5, 5, 6, 0, 5}, {0xFC08, 0x001F, 0x0000, 0xFFFF}},
        {"bgr24", {3, 6, 2, 2, 0, 8, 8, 8, 16, 8}, {0x4080FF, 0xFF0000, 0x030201, 0xFFFFFF}},
        {"rgb555 high bits", {2, 4, 2, 2, 11, 5, 6, 5, 1, 5}, {0xFC10, 0x003E, 0x0000, 0xFFFE}},
    };
    for (const layout_case &c : cases)
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(vga_fb_pixel(rgb[i][0], rgb[i][1], rgb[i][2], &c.format), c.expected[i])
                << c.name << " colour " << i;
}

}  // namespace
