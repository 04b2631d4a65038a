// Wipe and cross-fade tests on whole frames.
#include <gtest/gtest.h>

#include <vector>

#include "effects/fx_transition.h"

namespace {

constexpr int pixels = 320 * 240;
using frame = std::vector<uint32_t>;

struct wipe_fixture {
    // Mask bytes are p*7 modulo 256, so every value 0 to 255 appears; a and b share the low bits p
    // but differ in the red byte, 0xA0 against 0xB0, so a pixel taken from the wrong frame is
    // caught.
    std::vector<uint8_t> mask = std::vector<uint8_t>(pixels);
    frame a = frame(pixels), b = frame(pixels);
    wipe_fixture()
    {
        for (int p = 0; p < pixels; p++) {
            mask[p] = (uint8_t)(p * 7);
            a[p] = 0x00A00000u | (uint32_t)p;
            b[p] = 0x00B00000u | (uint32_t)p;
        }
    }
};

TEST(FxWipe, MaskByteAboveTheLevelShowsA)
{
    wipe_fixture f;
    // Level as passed and as it acts after clamping.
    for (auto [level, acts] : {std::pair{-5, 0}, {0, 0}, {1, 1}, {128, 128}, {254, 254}, {255, 255}, {300, 255}}) {
        frame dst(pixels);
        EXPECT_EQ(fx_wipe_frame(level, f.mask.data(), f.a.data(), f.b.data(), dst.data()), dst.data());
        for (int p = 0; p < pixels; p++)
            ASSERT_EQ(dst[p], f.mask[p] > acts ? f.a[p] : f.b[p]) << "level " << level << " pixel " << p;
    }
}

TEST(FxWipe, DestinationMayBeEitherInput)
{
    wipe_fixture f;
    frame into_b = f.b, into_a = f.a;
    // Writing into b or into a in place must give the same pixels as a separate destination.
    fx_wipe_frame(100, f.mask.data(), f.a.data(), into_b.data(), into_b.data());
    fx_wipe_frame(100, f.mask.data(), into_a.data(), f.b.data(), into_a.data());
    for (int p = 0; p < pixels; p++) {
        uint32_t expect = f.mask[p] > 100 ? f.a[p] : f.b[p];
        ASSERT_EQ(into_b[p], expect);
        ASSERT_EQ(into_a[p], expect);
    }
}

uint32_t rgb(uint32_t r, uint32_t g, uint32_t bl, uint32_t top = 0)
{
    return top << 24 | r << 16 | g << 8 | bl;
}

TEST(FxCrossfade, MixesEachChannelInProportion)
{
    struct fade_case {
        int32_t level;
        uint32_t a, b, expect;
    };
    // The expected values fit each channel as a*(255-level)/255 + b*level/255, each term truncated
    // on its own: at level 64, blue 100 and 100 gives 74 + 25 = 99, and at 128, red 1 and 1 gives
    // 0 + 0. The inputs' top bytes are ignored.
    const fade_case cases[] = {
        {0, rgb(10, 20, 30, 0x11), rgb(200, 100, 50, 0x22), rgb(10, 20, 30)},
        {-5, rgb(10, 20, 30), rgb(200, 100, 50), rgb(10, 20, 30)},
        {255, rgb(10, 20, 30), rgb(200, 100, 50), rgb(200, 100, 50)},
        {300, rgb(10, 20, 30), rgb(200, 100, 50), rgb(200, 100, 50)},
        {128, rgb(1, 255, 200), rgb(1, 255, 0), rgb(0, 255, 99)},
        {64, rgb(255, 0, 100), rgb(0, 255, 100), rgb(191, 64, 99)},
    };
    for (const fade_case &c : cases) {
        frame a(pixels, c.a), b(pixels, c.b), dst(pixels, rgb(0, 0, 0, 0x5A));
        EXPECT_EQ(fx_crossfade_frame(c.level, a.data(), b.data(), dst.data()), dst.data());
        for (int p = 0; p < pixels; p++)
            ASSERT_EQ(dst[p], c.expect | 0x5A000000u) << "level " << c.level << " pixel " << p;
    }
}

TEST(FxCrossfade, DestinationMayBeEitherInput)
{
    frame a(pixels), b(pixels);
    for (int p = 0; p < pixels; p++)
        a[p] = rgb(p & 255, 255, 0, 1), b[p] = rgb(0, p % 251, 255, 2);
    frame expect(pixels);
    fx_crossfade_frame(77, a.data(), b.data(), expect.data());
    frame into_a = a, into_b = b;
    fx_crossfade_frame(77, into_a.data(), b.data(), into_a.data());
    fx_crossfade_frame(77, a.data(), into_b.data(), into_b.data());
    for (int p = 0; p < pixels; p++) {
        ASSERT_EQ(into_a[p] & 0xFFFFFF, expect[p] & 0xFFFFFF);
        ASSERT_EQ(into_b[p] & 0xFFFFFF, expect[p] & 0xFFFFFF);
        // In place, the top byte left in the destination is the one it held before, so into_a
        // keeps 1 and into_b keeps 2; only the low 24 bits match the separate result.
        ASSERT_EQ(into_a[p] >> 24, 1u);
        ASSERT_EQ(into_b[p] >> 24, 2u);
    }
}

} // namespace
