// Bump-mapping tools: brightness map, remapped main texture and the light table.
#include <gtest/gtest.h>

#include <cstring>

#include "engine3d/raster/poly_fill.h"
#include "engine3d/scene.h"

namespace {

// Each test gets a main texture in tex[0] and an environment in tex[2], both filled with known
// patterns, and a palette whose byte i is i * 11 cut to a byte.
class BumpPrepareTest : public ::testing::Test {
protected:
    object3d obj{};
    uint8_t palette[768];

    void SetUp() override
    {
        obj.tex[0] = tex_alloc(8);
        obj.tex[2] = tex_alloc(8);
        ASSERT_NE(obj.tex[0], nullptr);
        ASSERT_NE(obj.tex[2], nullptr);
        for (int i = 0; i < 65536; i++) {
            obj.tex[0][i] = (uint8_t)(i * 5);
            obj.tex[2][i] = (uint8_t)(i >> 4);
        }
        for (int i = 0; i < 768; i++)
            palette[i] = (uint8_t)(i * 11);
    }
    void TearDown() override
    {
        tex_free(obj.tex[0]);
        tex_free(obj.tex[2]);
    }
};

TEST_F(BumpPrepareTest, BrightnessMapRemapAndLightTable)
{
    // Filling the light table with 0x99 shows afterwards which entries shade_bump_prepare rewrote.
    memset(poly_bump_table, 0x99, sizeof poly_bump_table);
    uint8_t *map = shade_bump_prepare(&obj, palette, 16, 4);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(obj.tex[3], map);
    struct {
        int i;
    } cases[] = {{0}, {1}, {51}, {200}, {65535}};
    for (const auto &c : cases) {
        int t = (uint8_t)(c.i * 5);
        int sum = palette[3 * t] + palette[3 * t + 1] + palette[3 * t + 2];
        // Brightness is two thirds of the palette's RGB sum: for i = 1 the texel is 5, its palette
        // bytes 165, 176 and 187 sum to 528, and 352 cut to a byte is 96.
        EXPECT_EQ(map[c.i], (uint8_t)(sum * 2 / 3)) << c.i;
        // The colour is read as signed and divided by 4, rounding toward zero: i = 200 gives texel
        // 232, which is -24 signed, so -6, and -6 << 4 is 160 as a byte.
        EXPECT_EQ(obj.tex[0][c.i], (uint8_t)(((int8_t)t / 4) << 4)) << c.i;
    }
    EXPECT_EQ(map[65536 + 4095], 0);   // spare texels for the filler's reads
    EXPECT_EQ(poly_bump_table[32767], 0);
    EXPECT_EQ(poly_bump_table[32768 + 0x1234], 0x23);   // environment texel 0x1234 holds 0x1234 >> 4
    EXPECT_EQ(poly_bump_table[32768 + 65536], 0);
    EXPECT_EQ(poly_bump_table[131071], 0);
    shade_bump_release(&obj);
    EXPECT_EQ(obj.tex[3], nullptr);
}

TEST_F(BumpPrepareTest, WithoutEnvironmentTheLightTableStays)
{
    tex_free(obj.tex[2]);
    obj.tex[2] = nullptr;
    memset(poly_bump_table, 0x99, sizeof poly_bump_table);
    ASSERT_NE(shade_bump_prepare(&obj, palette, 16, 4), nullptr);
    EXPECT_EQ(poly_bump_table[40000], 0x99);
    shade_bump_release(&obj);
}

TEST_F(BumpPrepareTest, DivisorZeroChangesNothing)
{
    uint8_t before = obj.tex[0][7];
    texture marker = 0;
    // A local marker sits in tex[3] to show the slot is left alone; it is cleared before TearDown,
    // so only the two allocated textures are freed.
    obj.tex[3] = &marker;
    EXPECT_EQ(shade_bump_prepare(&obj, palette, 16, 0), nullptr);
    EXPECT_EQ(obj.tex[3], &marker);
    EXPECT_EQ(obj.tex[0][7], before);
    obj.tex[3] = nullptr;
}

}   // namespace
