// Texture storage, shaded palettes and texture remaps: texel + light level = intended colour.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine3d/texture.h"

namespace {

TEST(TexAlloc, StorageIsAlignedAndHoldsMapAndSpareTexels)
{
    struct {
        int bits;
        size_t bytes;
    } cases[] = {{8, 69632}, {24, 208896}, {32, 278528}};
    for (const auto &c : cases) {
        texture *t = tex_alloc(c.bits);
        ASSERT_NE(t, nullptr) << c.bits;
        EXPECT_EQ((uintptr_t)t % 1024, 0u) << c.bits;
        memset(t, 0xA5, c.bytes);   // every byte of the storage belongs to the texture
        EXPECT_EQ(t[c.bytes - 1], 0xA5);
        tex_free(t);
    }
    tex_free(nullptr);
}

TEST(ShadePow2, RoundsUpToAPowerOfTwoFrom2To128)
{
    struct {
        int32_t n, rounded, log2;
    } cases[] = {{-5, 2, 1}, {0, 2, 1}, {1, 2, 1},  {2, 2, 1},    {3, 4, 2},    {4, 4, 2},
                 {16, 16, 4}, {17, 32, 5}, {64, 64, 6}, {65, 128, 7}, {128, 128, 7}, {1000, 128, 7}};
    for (const auto &c : cases) {
        int32_t n = c.n, k = -1;
        shade_pow2(&n, &k);
        EXPECT_EQ(n, c.rounded) << c.n;
        EXPECT_EQ(k, c.log2) << c.n;
    }
}

TEST(ShadeTexture, TexelsBecomeTheFirstEntryOfTheirGroup)
{
    struct {
        uint8_t before, after;
    } cases[] = {
        {0, 0},    {3, 0},      {4, 16},   {7, 16},    {60, 240},  {63, 240},
        {64, 0},   // 16 << 4 keeps only its low 8 bits
        {253, 0},  // -3 / 4 truncates to 0
        {252, 240}, // -1 << 4
        {200, 0x20}, // -56 / 4 = -14, << 4 = -224
        {130, 0x10}, // -126 / 4 = -31, << 4 = -496
        {128, 0},
    };
    texture *t = tex_alloc(8);
    ASSERT_NE(t, nullptr);
    for (size_t i = 0; i < std::size(cases); i++)
        t[i] = cases[i].before;
    t[tex_size * tex_size] = 77;   // a spare texel
    shade_texture(t, 16, 4);
    for (size_t i = 0; i < std::size(cases); i++)
        EXPECT_EQ(t[i], cases[i].after) << (int)cases[i].before;
    EXPECT_EQ(t[tex_size * tex_size], 77);
    tex_free(t);
}

TEST(ShadeTexture, DivisorZeroChangesNothing)
{
    texture *t = tex_alloc(8);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < tex_size * tex_size; i++)
        t[i] = (uint8_t)(i * 7);
    shade_texture(t, 16, 0);
    for (int i = 0; i < tex_size * tex_size; i++)
        ASSERT_EQ(t[i], (uint8_t)(i * 7));
    tex_free(t);
}

// Colour groups at entries 4 s of the colour palette, light levels 0..15 of the light palette.
struct Palettes {
    uint8_t light[768], colour[768], out[768];
    Palettes()
    {
        for (int i = 0; i < 768; i++) {
            light[i] = (uint8_t)(i * 5 + 3);
            colour[i] = (uint8_t)(255 - i * 3);
        }
        memset(out, 0xCD, sizeof out);
    }
};

// A texel of colour group s, remapped, plus light level c lands on the entry that holds group
// s's colour under light c: ((colour + 255) x light) >> 9 per component.
TEST(ShadePalette, TexelPlusLightLevelIsTheIntendedColour)
{
    Palettes p;
    shade_palette(p.light, p.colour, p.out, 16, 4);
    texture *t = tex_alloc(8);
    ASSERT_NE(t, nullptr);
    struct {
        uint8_t texel;
        int light_level;
    } cases[] = {{0, 0}, {5, 3}, {42, 15}, {63, 7}, {61, 0}};
    for (size_t i = 0; i < std::size(cases); i++)
        t[i] = cases[i].texel;
    shade_texture(t, 16, 4);
    for (size_t i = 0; i < std::size(cases); i++) {
        int entry = t[i] + cases[i].light_level;
        int group = cases[i].texel / 4, c = cases[i].light_level;
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(p.out[entry * 3 + k], ((p.colour[group * 4 * 3 + k] + 255) * p.light[c * 3 + k]) >> 9)
                << (int)cases[i].texel << " + " << c;
    }
    for (int i = 0; i < 768; i++)   // all 256 entries written with 16 groups of 16 levels
        ASSERT_EQ(p.out[i], ((p.colour[(i / 48) * 12 + i % 3] + 255) * p.light[((i / 3) % 16) * 3 + i % 3]) >> 9) << i;
    tex_free(t);
}

TEST(ShadePalette, ComponentExtremes)
{
    Palettes p;
    p.colour[12] = 255;   // group 1, red
    p.colour[13] = 0;     // group 1, green
    p.light[6 * 3] = p.light[6 * 3 + 1] = 200;
    shade_palette(p.light, p.colour, p.out, 16, 4);
    EXPECT_EQ(p.out[(16 + 6) * 3], 200 * 510 / 512);   // 255 passes the light almost unchanged
    EXPECT_EQ(p.out[(16 + 6) * 3 + 1], 99);            // 0 halves it (x 255 / 512)
}

// Groups whose colour entry s x step would lie past the 256 colours are left unwritten.
TEST(ShadePalette, GroupsPastTheColourPaletteAreNotWritten)
{
    Palettes p;
    shade_palette(p.light, p.colour, p.out, 16, 20);   // groups 13 to 15 would read 260 and on
    EXPECT_EQ(p.out[(16 * 12 + 5) * 3], ((p.colour[12 * 20 * 3] + 255) * p.light[15]) >> 9);
    for (int e = 16 * 13; e < 256; e++)
        EXPECT_EQ(p.out[e * 3], 0xCD) << e;
}

TEST(ShadePaletteFade, BlendsOnlyForPercentsInside1To99)
{
    struct {
        int percent;
        bool writes;
    } cases[] = {{0, false}, {100, false}, {-3, false}, {1, true}, {25, true}, {99, true}};
    for (const auto &c : cases) {
        Palettes p;
        shade_palette_fade(p.light, p.colour, p.out, 16, 4, c.percent);
        int s = 3, lv = 9, e = (16 * s + lv) * 3 + 1;
        int want = c.writes ? (p.light[lv * 3 + 1] * (100 - c.percent) + p.colour[s * 4 * 3 + 1] * c.percent) / 100 : 0xCD;
        EXPECT_EQ(p.out[e], want) << c.percent;
    }
}

}   // namespace
