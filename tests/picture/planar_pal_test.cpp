// Bit-plane conversion and palette conversion tests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "picture/iff.h"
#include "picture/pal.h"

namespace {

using bytes = std::vector<uint8_t>;

// Converts from a heap copy of exactly the planar body's size.
bytes planar(const bytes &body, int32_t w, int32_t h, int32_t planes)
{
    std::unique_ptr<uint8_t[]> src(new uint8_t[body.size() + 1]);
    std::memcpy(src.get(), body.data(), body.size());
    // One byte past w*h holds a 0xEE sentinel that is checked and then dropped, so a converter
    // writing past the frame fails the test.
    bytes out((size_t)(w * h) + 1, 0xEE);
    iff_planar_to_chunky_geom(src.get(), out.data(), w, h, planes);
    EXPECT_EQ(out.back(), 0xEE);
    out.pop_back();
    return out;
}

TEST(IffPlanar, BitOrderAndPlaneOrder)
{
    struct planar_case {
        const char *name;
        int32_t w, h, planes;
        bytes body;
        bytes expect;
    };
    // Bit 7 of a body byte is the leftmost pixel, each row stores one run of w/8 bytes per plane
    // in plane order, and plane p adds bit p. In the fourth case pixel 0 is set in planes 0 and 1,
    // giving 3, and plane 7's 0x40 gives pixel 1 the value 0x80.
    const planar_case cases[] = {
        {"0x80 is pixel 0", 8, 1, 1, {0x80}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"0x01 is pixel 7", 8, 1, 1, {0x01}, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"one plane gives 0 and 1", 8, 1, 1, {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}},
        {"plane p sets bit p", 8, 1, 8, {0x80, 0x80, 0, 0, 0, 0, 0, 0x40},
         {3, 0x80, 0, 0, 0, 0, 0, 0}},
        {"rows hold every plane in turn", 8, 2, 2, {0x80, 0, 0, 0x80}, {1, 0, 0, 0, 0, 0, 0, 0,
                                                                        2, 0, 0, 0, 0, 0, 0, 0}},
        {"planes past 7 set nothing", 8, 1, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, bytes(8, 0)},
        {"width 12: the last 4 pixels have no bits", 12, 1, 1, {0xFF}, {1, 1, 1, 1, 1, 1, 1, 1,
                                                                      0, 0, 0, 0}},
    };
    for (const planar_case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planar(c.body, c.w, c.h, c.planes), c.expect);
    }
}

// Width 20 with 2 planes, 2 rows: 8 body bytes; reading byte x / 8 for x >= 16 would pass them.
TEST(IffPlanar, WidthNotAMultipleOf8StaysInsideTheBody)
{
    bytes out = planar(bytes(8, 0xFF), 20, 2, 2);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 20; x++)
            EXPECT_EQ(out[y * 20 + x], x < 16 ? 3 : 0) << x << "," << y;
    // The conversion also leaves the geometry it was given in the globals iff_width and
    // iff_planes.
    EXPECT_EQ(iff_width, 20);
    EXPECT_EQ(iff_planes, 2);
}

TEST(IffPlanar, EmptyGeometryWritesNothing)
{
    uint8_t dest = 0xEE;
    // A zero height or a negative width must return without reading the source, which is null
    // here, or writing the destination.
    iff_planar_to_chunky_geom(nullptr, &dest, 8, 0, 8);
    iff_planar_to_chunky_geom(nullptr, &dest, -8, 4, 8);
    EXPECT_EQ(dest, 0xEE);
}

TEST(PalConvert, ColoursLandAsBgrZeroInMemory)
{
    bytes palette(768, 0);
    // Entry 5 occupies bytes 15 to 17 as red 255, green 0, blue 128; it packs to 0xFF0080, which
    // on a little-endian host lies in memory as 128, 0, 255, 0, while entry 0 gives four zero
    // bytes.
    palette[15] = 255, palette[16] = 0, palette[17] = 128;
    const uint8_t src[4] = {5, 0, 5, 0};
    uint32_t dest[4];
    std::memset(dest, 0xFF, sizeof dest);
    pal_convert(src, palette.data(), dest, 4);
    uint8_t mem[16];
    std::memcpy(mem, dest, 16);
    const uint8_t expect[16] = {128, 0, 255, 0, 0, 0, 0, 0, 128, 0, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(mem, expect, 16));
    // pal_table keeps the packed colours after the call.
    EXPECT_EQ(pal_table[5], 0xFF0080u);
}

TEST(PalConvert, ConvertsWholeGroupsOfFourOnly)
{
    bytes palette(768);
    // Each palette entry k has all three bytes equal to k, so index v converts to the grey v << 16
    // | v << 8 | v.
    for (int i = 0; i < 768; i++)
        palette[i] = (uint8_t)(i / 3);
    struct count_case {
        uint32_t count, converted;
    };
    // A count of 6 converts 4 pixels and 3 converts none, leaving the 0xDEADBEEF fill; 76800 is a
    // whole 320x240 frame. The element past count checks that nothing is written beyond it.
    for (count_case c : {count_case{6, 4}, {3, 0}, {76800, 76800}}) {
        std::vector<uint8_t> src(c.count);
        for (uint32_t i = 0; i < c.count; i++)
            src[i] = (uint8_t)(i * 31);
        std::vector<uint32_t> dest(c.count + 1, 0xDEADBEEF);
        pal_convert(src.data(), palette.data(), dest.data(), c.count);
        for (uint32_t i = 0; i <= c.count; i++) {
            uint32_t v = (uint8_t)(i * 31);
            ASSERT_EQ(dest[i], i < c.converted ? v << 16 | v << 8 | v : 0xDEADBEEF)
                << "count " << c.count << " pixel " << i;
        }
    }
}

TEST(PalConvert, EachCallUsesOnlyItsOwnPalette)
{
    bytes red(768, 0), blue(768, 0);
    for (int i = 0; i < 256; i++)
        red[3 * i] = (uint8_t)i, blue[3 * i + 2] = (uint8_t)i;
    const uint8_t src[4] = {1, 2, 200, 255};
    uint32_t dest[4];
    pal_convert(src, red.data(), dest, 4);
    // The red table from the first call must not carry over: with only blue set, each result is
    // just the source index in the low byte.
    pal_convert(src, blue.data(), dest, 4);
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(dest[k], (uint32_t)src[k]);
}

} // namespace
