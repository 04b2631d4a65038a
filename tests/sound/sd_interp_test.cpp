// The interpolating mixers: weights, loop and end handling, and reads kept inside the sample.
#include <gtest/gtest.h>

#include "sound/sd.h"

namespace {

// Sample bytes followed by loud bytes that are not part of it: any read past the sample shows.
struct Guarded {
    int8_t bytes[16];
    // Fills all 16 bytes with 127, then copies the sample to the front; samples hold at most 16
    // bytes.
    Guarded(std::initializer_list<int8_t> sample)
    {
        std::fill(std::begin(bytes), std::end(bytes), int8_t(127));
        std::copy(sample.begin(), sample.end(), bytes);
    }
};

sd_channel interp_channel(const int8_t *data, uint32_t length)
{
    // A zeroed channel: position 0.0, step 0, not looped, volume 64.
    sd_channel ch{};
    ch.data = data;
    ch.length = length;
    ch.volume = 64;
    return ch;
}

// The weight w is the position fraction's top six bits (fraction >> 26). The next byte counts w/64
// and the current one (63 − w)/64, each term shifted right by 6 on its own, so the weights sum to
// 63. With bytes 10 and 20 and w = 32: 20 × 64 × 32 >> 6 = 640, plus 10 × 64 × 31 >> 6 = 310.
TEST(SdInterp, WeighsTheTwoBytesByTheFractionTopSixBits)
{
    struct Case {
        int8_t a, b;
        uint32_t frac;
        uint32_t gain;
        int32_t want;
    };
    const Case cases[] = {
        {10, 20, 0x80000000u, 64, 640 + 310},         // w = 32
        {10, 20, 0x03FFFFFFu, 64, 0 + 630},           // w = 0: a at 63/64
        {10, 20, 0xFC000000u, 64, 1260 + 0},          // w = 63: b at 63/64
        {-7, 0, 0x80000000u, 3, (-7 * 3 * 31) >> 6},  // arithmetic shift: -11, not -10
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.a) << "," << int(c.b) << " frac " << c.frac);
        Guarded g({c.a, c.b, 0, 0});
        sd_channel ch = interp_channel(g.bytes, 4);
        ch.step_frac = c.frac; // from position 0.0, the first output stands at 0 + frac
        int32_t acc[1] = {};
        // The position advances by the step before the byte is read, so the single output stands
        // at 0.0 + frac.
        sd_mix_mono_interp(&ch, acc, 1, c.gain);
        EXPECT_EQ(acc[0], c.want);
        EXPECT_EQ(ch.position, 0u);
        EXPECT_EQ(ch.position_frac, c.frac);
    }
}

TEST(SdInterp, StereoUsesEachGainForItsSide)
{
    Guarded g({10, 20, 0, 0});
    sd_channel ch = interp_channel(g.bytes, 4);
    ch.step_frac = 0x80000000u;
    int32_t acc[2] = {};
    sd_mix_stereo_interp(&ch, acc, 1, 64, 32);
    EXPECT_EQ(acc[0], 640 + 310);
    // Gain 32 halves each term: 20 × 32 × 32 >> 6 = 320 and 10 × 32 × 31 >> 6 = 155.
    EXPECT_EQ(acc[1], 320 + 155);
}

TEST(SdInterp, ReadsStayInsideSampleAtDataAndLoopEnd)
{
    struct Case {
        const char *label;
        uint32_t length, loop_end;
        int32_t looped;
        uint32_t start;
        int32_t want; // gain 64, w = 32: both bytes at 32/64 and 31/64
    };
    // At the last byte of the data or of the loop, the pair is that byte twice.
    const Case cases[] = {
        {"one-shot, last byte", 4, 0, 0, 2, (40 * 64 * 32 >> 6) + (40 * 64 * 31 >> 6)},
        {"looped to the length, last byte", 4, 4, 1, 2, (40 * 64 * 32 >> 6) + (40 * 64 * 31 >> 6)},
        {"looped to the length, at the loop end", 4, 4, 1, 3, (40 * 64 * 32 >> 6) + (40 * 64 * 31 >> 6)},
        {"loop inside the sample, last loop byte", 4, 3, 1, 1, (30 * 64 * 32 >> 6) + (30 * 64 * 31 >> 6)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Guarded g({10, 20, 30, 40});
        sd_channel ch = interp_channel(g.bytes, c.length);
        ch.loop_end = c.loop_end;
        ch.looped = c.looped;
        // With step 1 from fraction 0.5, the output stands at start + 1.5. In the last case, start
        // 1 reaches 2.5, and byte 2 is the last loop byte for loop_end 3, so 30 is read twice
        // rather than 30 and 40.
        ch.position = c.start;
        ch.step = 1;
        ch.position_frac = 0x80000000u;
        int32_t acc[1] = {};
        sd_mix_mono_interp(&ch, acc, 1, 64);
        EXPECT_EQ(acc[0], c.want);
    }
}

// Position 5 equals loop_end and stays, reading byte 4 at weight 0 (50 × 63). Position 6 passes it
// and becomes loop_start + (6 − loop_end) = 2.
TEST(SdInterp, LoopWrapsOnlyBeyondTheEndToOnePastTheStart)
{
    Guarded g({10, 20, 30, 40, 50, 60});
    sd_channel ch = interp_channel(g.bytes, 6);
    ch.looped = 1;
    ch.loop_start = 1;
    ch.loop_end = 5;
    ch.position = 4;
    ch.step = 1;
    int32_t acc[2] = {};
    sd_mix_mono_interp(&ch, acc, 2, 64);
    EXPECT_EQ(acc[0], 50 * 63) << "position 5 is the loop end: kept, its last loop byte read";
    EXPECT_EQ(acc[1], 30 * 63) << "position 6 wraps to loop start + 1";
    EXPECT_EQ(ch.position, 2u);
}

TEST(SdInterp, OneShotEndSilencesTheChannelAtPositionZero)
{
    Guarded g({10, 20, 30, 40});
    sd_channel ch = interp_channel(g.bytes, 4);
    // With a step just over one byte, the first output reads byte 3 and the second lands at 4, the
    // length, which ends the channel.
    ch.position = 2;
    ch.step = 1;
    ch.step_frac = 0x100;
    // The mixer adds into the accumulators, so any value still 1 shows that nothing was added.
    int32_t acc[6] = {1, 1, 1, 1, 1, 1};
    sd_mix_stereo_interp(&ch, acc, 3, 64, 64);
    EXPECT_NE(acc[0], 1);
    for (int i = 2; i < 6; i++)
        EXPECT_EQ(acc[i], 1) << "nothing after the end, " << i;
    EXPECT_EQ(ch.position, 0u);
    EXPECT_EQ(ch.position_frac, 0u);
    EXPECT_EQ(ch.step, 0u);
    EXPECT_EQ(ch.step_frac, 0u);
    EXPECT_EQ(ch.volume, 0);
}

} // namespace
