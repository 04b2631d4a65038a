// The table-driven loops and the per-channel mixer tables: stepping, loop ends, gains.
#include <gtest/gtest.h>
#include <vector>

#include "sound/sd.h"
#include "sound/sd_mix_channel.h"
#include "tests/sound/sd_test_state.h"

namespace {

// A 1,000-byte sample whose bytes are never 0, so every read is visible in the accumulator.
struct Ramp {
    int8_t bytes[1000];
    Ramp()
    {
        for (int i = 0; i < 1000; i++)
            bytes[i] = int8_t(1 + i % 127);
    }
};
const Ramp ramp;

// One of the four loops behind a common call; `end` is the loop end or the length.
struct LoopKind {
    const char *name;
    bool stereo, looped;
    void (*run)(uint32_t &pos, uint32_t &frac, uint32_t step, uint32_t step_frac, uint32_t end,
                uint32_t loop_start, int32_t *acc, int32_t n, uint32_t left, uint32_t right);
};

const LoopKind loop_kinds[] = {
    {"mono looped", false, true,
     [](uint32_t &p, uint32_t &f, uint32_t s, uint32_t sf, uint32_t end, uint32_t ls, int32_t *acc, int32_t n,
        uint32_t l, uint32_t) { sd_mixloop_mono_looped(p, f, s, sf, end, ls, l, acc, n, ramp.bytes); }},
    {"mono one-shot", false, false,
     [](uint32_t &p, uint32_t &f, uint32_t s, uint32_t sf, uint32_t end, uint32_t, int32_t *acc, int32_t n,
        uint32_t l, uint32_t) {
         int32_t volume = 64;
         sd_mixloop_mono_oneshot(p, f, s, sf, end, volume, l, acc, n, ramp.bytes);
         EXPECT_EQ(volume, 64) << "the loop leaves the volume to the tick mixer";
     }},
    {"stereo looped", true, true,
     [](uint32_t &p, uint32_t &f, uint32_t s, uint32_t sf, uint32_t end, uint32_t ls, int32_t *acc, int32_t n,
        uint32_t l, uint32_t r) { sd_mixloop_stereo_looped(p, f, s, sf, end, ls, l, acc, n, ramp.bytes, r); }},
    {"stereo one-shot", true, false,
     [](uint32_t &p, uint32_t &f, uint32_t s, uint32_t sf, uint32_t end, uint32_t, int32_t *acc, int32_t n,
        uint32_t l, uint32_t r) {
         int32_t volume = 64;
         sd_mixloop_stereo_oneshot(p, f, s, sf, end, volume, l, acc, n, ramp.bytes, r);
         EXPECT_EQ(volume, 64) << "the loop leaves the volume to the tick mixer";
     }},
};

// Expected accumulator after a run: read[i] is the byte index output i reads, or -1 for none.
// The accumulator starts at 1000 so that a loop that stores instead of adding shows.
std::vector<int32_t> expected_acc(const LoopKind &k, const std::vector<int> &read, int32_t left, int32_t right)
{
    std::vector<int32_t> acc;
    for (int idx : read) {
        int32_t s = idx < 0 ? 0 : ramp.bytes[idx];
        acc.push_back(1000 + left * s);
        if (k.stereo)
            acc.push_back(1000 + right * s);
    }
    return acc;
}

struct LoopRun {
    uint32_t pos, frac;
    std::vector<int32_t> acc;
};

LoopRun run_loop(const LoopKind &k, uint32_t pos, uint32_t frac, uint32_t step, uint32_t step_frac, uint32_t end,
             uint32_t loop_start, int32_t n, uint32_t left, uint32_t right)
{
    LoopRun r{pos, frac, std::vector<int32_t>(size_t(k.stereo ? 2 * n : n), 1000)};
    k.run(r.pos, r.frac, step, step_frac, end, loop_start, r.acc.data(), n, left, right);
    return r;
}

class SdMixloop : public ::testing::Test {
protected:
    void SetUp() override { sd_test_reset(32000); }
};

TEST_F(SdMixloop, HalfByteStepAdvancesEverySecondOutput)
{
    for (const LoopKind &k : loop_kinds) {
        SCOPED_TRACE(k.name);
        LoopRun r = run_loop(k, 10, 0, 0, 0x80000000u, 900, 0, 5, 1, 2);
        EXPECT_EQ(r.acc, expected_acc(k, {10, 11, 11, 12, 12}, 1, 2));
        EXPECT_EQ(r.pos, 12u);
        EXPECT_EQ(r.frac, 0x80000000u);
    }
}

TEST_F(SdMixloop, AdvancesBeforeReadingAndCarriesTheFraction)
{
    for (const LoopKind &k : loop_kinds) {
        SCOPED_TRACE(k.name);
        // 2.75 bytes an output from 10.5: 13.25, 16.0, 18.75.
        LoopRun r = run_loop(k, 10, 0x80000000u, 2, 0xC0000000u, 900, 0, 3, 1, 1);
        EXPECT_EQ(r.acc, expected_acc(k, {13, 16, 18}, 1, 1));
        EXPECT_EQ(r.pos, 18u);
        EXPECT_EQ(r.frac, 0xC0000000u);
    }
}

TEST_F(SdMixloop, LoopWrapDropsTheOvershoot)
{
    for (const LoopKind &k : loop_kinds) {
        if (!k.looped)
            continue;
        SCOPED_TRACE(k.name);
        LoopRun r = run_loop(k, 199, 0x40000000u, 3, 0, 200, 100, 3, 1, 1);
        EXPECT_EQ(r.acc, expected_acc(k, {100, 103, 106}, 1, 1)) << "reads 100, not 102";
        EXPECT_EQ(r.pos, 106u);
        EXPECT_EQ(r.frac, 0x40000000u) << "the fraction survives the wrap";
    }
}

TEST_F(SdMixloop, OneShotEndsAtTheLengthAndComesBackAtZero)
{
    for (const LoopKind &k : loop_kinds) {
        if (k.looped)
            continue;
        SCOPED_TRACE(k.name);
        LoopRun r = run_loop(k, 998, 0x1000, 1, 0, 1000, 0, 4, 3, 5);
        EXPECT_EQ(r.acc, expected_acc(k, {999, -1, -1, -1}, 3, 5));
        EXPECT_EQ(r.pos, 0u);
        EXPECT_EQ(r.frac, 0u);
        // A step far past the end ends at once.
        r = run_loop(k, 0, 0, 5000, 0, 1000, 0, 2, 3, 5);
        EXPECT_EQ(r.acc, expected_acc(k, {-1, -1}, 3, 5));
        EXPECT_EQ(r.pos, 0u);
    }
}

TEST_F(SdMixloop, GainSelectsTableRowByItsLowEightBits)
{
    static const int8_t minus128[4] = {-128, -128, -128, -128};
    struct Case {
        uint32_t gain;
        int32_t per_sample;
    };
    const Case cases[] = {{129, 129 * -128}, {257, -128}, {256, 0}, {255, 255 * -128}, {0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gain);
        int32_t acc[2] = {};
        uint32_t pos = 0, frac = 0;
        sd_mixloop_mono_looped(pos, frac, 1, 0, 4, 0, c.gain, acc, 2, minus128);
        EXPECT_EQ(acc[0], c.per_sample);
        EXPECT_EQ(acc[1], c.per_sample);
    }
}

TEST_F(SdMixloop, StereoAddsEachGainToItsSide)
{
    for (const LoopKind &k : loop_kinds) {
        if (!k.stereo)
            continue;
        SCOPED_TRACE(k.name);
        LoopRun r = run_loop(k, 0, 0, 1, 0, 900, 0, 3, 72, 56);
        EXPECT_EQ(r.acc, expected_acc(k, {1, 2, 3}, 72, 56));
    }
}

TEST(SdStepAdd, CarriesFractionIntoPosition)
{
    struct Case {
        uint32_t pos, frac, step, step_frac, want_pos, want_frac;
    };
    const Case cases[] = {
        {5, 0xC0000000u, 1, 0x80000000u, 7, 0x40000000u},
        {5, 0x7FFFFFFFu, 0, 0x80000000u, 5, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0x80000000u, 0, 0x80000000u, 0, 0},
    };
    for (const Case &c : cases) {
        uint32_t pos = c.pos, frac = c.frac;
        sd_step_add(pos, frac, c.step, c.step_frac);
        EXPECT_EQ(pos, c.want_pos);
        EXPECT_EQ(frac, c.want_frac);
    }
}

// A channel on the ramp: 4 bytes, position 2, one byte a step.
sd_channel short_channel(int32_t looped)
{
    sd_channel ch{};
    ch.data = ramp.bytes;
    ch.length = 4;
    ch.loop_end = 4;
    ch.looped = looped;
    ch.position = 2;
    ch.step = 1;
    ch.volume = 64;
    return ch;
}

// Every entry of the per-channel mixer tables, mono and stereo alike.
TEST_F(SdMixloop, EveryMixerTableEntryMixesItsKind)
{
    struct Case {
        int32_t index, looped;
        std::vector<int> reads; // byte index each output reads, -1 for none
        uint32_t pos, step;
        int32_t volume;
    };
    const Case cases[] = {
        // One-shot: reads byte 3, then the sample ends; the channel is silenced.
        {0, 0, {3, -1, -1, -1}, 0, 0, 0},
        // Looped: wraps from the loop end to the start.
        {1, 1, {3, 0, 1, 2}, 2, 1, 64},
        // Interpolating, looped: position 4 equals the loop end and is kept (only beyond it
        // wraps, to start + 1), reading the last byte again; the fraction stays 0, so each
        // output is the first byte of the pair at 63/64 weight.
        {2, 1, {3, 3, 1, 2}, 2, 1, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        auto value = [&](int idx, int32_t gain) {
            int32_t s = idx < 0 ? 0 : ramp.bytes[idx];
            return c.index == 2 ? (s * gain * 63) >> 6 : s * gain;
        };
        sd_channel mono = short_channel(c.looped), stereo = short_channel(c.looped);
        int32_t macc[4] = {}, sacc[8] = {};
        sd_mono_mixers[c.index](&mono, macc, 4, 2);
        sd_stereo_mixers[c.index](&stereo, sacc, 4, 2, 3);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(macc[i], value(c.reads[size_t(i)], 2)) << i;
            EXPECT_EQ(sacc[2 * i], value(c.reads[size_t(i)], 2)) << i;
            EXPECT_EQ(sacc[2 * i + 1], value(c.reads[size_t(i)], 3)) << i;
        }
        for (const sd_channel *ch : {&mono, &stereo}) {
            EXPECT_EQ(ch->position, c.pos);
            EXPECT_EQ(ch->step, c.step);
            EXPECT_EQ(ch->volume, c.volume);
        }
    }
}

TEST_F(SdMixloop, ChannelMixerChoosesByLoopFlagAndCleansUpOneShots)
{
    for (int32_t looped : {0, 1}) {
        SCOPED_TRACE(looped);
        sd_interpolate = 1; // the per-channel operations never interpolate
        sd_channel mono = short_channel(looped), stereo = short_channel(looped);
        int32_t macc[4] = {}, sacc[8] = {};
        sd_mix_mono_channel(&mono, macc, 4, 1);
        sd_mix_stereo_channel(&stereo, sacc, 4, 1, 1);
        EXPECT_EQ(macc[1], looped ? ramp.bytes[0] : 0);
        EXPECT_EQ(sacc[2], looped ? ramp.bytes[0] : 0);
        for (const sd_channel *ch : {&mono, &stereo}) {
            EXPECT_EQ(ch->step, looped ? 1u : 0u);
            EXPECT_EQ(ch->volume, looped ? 64 : 0);
        }
    }
}

TEST_F(SdMixloop, OneShotStillPlayingKeepsItsStep)
{
    sd_channel ch = short_channel(0);
    ch.position = 0;
    int32_t acc[2] = {};
    sd_mix_mono_channel(&ch, acc, 2, 1);
    EXPECT_EQ(ch.position, 2u);
    EXPECT_EQ(ch.step, 1u);
    EXPECT_EQ(ch.volume, 64);
}

} // namespace
