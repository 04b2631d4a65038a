// The tick mixer: commit rules, gains, silent channels, one-shot ends and output conversion.
#include <gtest/gtest.h>
#include <vector>

#include "sound/sd.h"
#include "tests/sound/sd_test_state.h"

namespace {

int16_t s16_at(const uint8_t *out, int i)
{
    // Reads the i-th 16-bit value, low byte first.
    return int16_t(out[2 * i] | out[2 * i + 1] << 8);
}

// A looped sample of constant bytes: every output adds gain x byte.
const int8_t flat100[64] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                            100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                            100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                            100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};

// 0, 1, 2, ... 99: the mixed value names the byte read.
struct Counting {
    int8_t bytes[100];
    Counting()
    {
        for (int i = 0; i < 100; i++)
            bytes[i] = int8_t(i);
    }
};
const Counting counting;

class SdMixer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sample 1 loops over all 64 flat bytes. Sample 2 is a 100-byte one-shot count with no
        // loop. Only channel 0 mixes unless a test raises the count.
        sd_test_reset(32000);
        sd_set_master_volume(64);
        sd_set_sample(1, flat100, 64, 0, 64, 1);
        sd_set_sample(2, counting.bytes, 100, 0, 0, 0);
        sd_set_channel_count(1);
    }

    // Starts channel c on a sample at byte 0 with a step of exactly one byte an output.
    void start_note(int32_t c, int32_t sample, int32_t volume, int32_t panning)
    {
        sd_select_channel(c);
        // Playing comes before the offset, so the offset is checked against the length that play
        // copied in.
        sd_play_sample(sample);
        sd_set_volume(volume);
        sd_set_panning(panning);
        one_byte_step();
        sd_set_offset(0);
    }

    void one_byte_step()
    {
        // The step is written directly as exactly 1.0, where a period would give a rounded step;
        // step_changed makes the next tick commit it.
        sd_selected->step = 1;
        sd_selected->step_frac = 0;
        sd_selected->step_changed = 1;
    }
};

TEST_F(SdMixer, GainsFromPanningVolumeAndMaster)
{
    struct Case {
        const char *label;
        int32_t panning, volume, master;
        int32_t left, right, mono;
    };
    // The cases fit gain = weight × volume × master / 8064, truncated and held at 255. The left
    // weight is 255 − panning, the right weight is panning, and mono uses 255. At centre: 128 × 64
    // × 64 / 8064 = 65 left and 127 × 4096 / 8064 = 64 right. Each output is gain × 100.
    const Case cases[] = {
        {"centre", 127, 64, 64, 65, 64, 129},
        {"default pan 7 x 16", 112, 64, 64, 72, 56, 129},
        {"hard left", 0, 64, 64, 129, 0, 129},
        {"default master", 127, 64, 63, 64, 63, 127},
        {"half volume", 255, 32, 64, 0, 64, 64},
        // Above 255 the loops would wrap (318 -> 62): held at 255.
        {"loud, held at 255", 0, 40, 252, 255, 0, 255},
        {"loud right, held at 255", 255, 64, 200, 0, 255, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // SetUp runs again so that each half starts from the same state.
        SetUp();
        // Written after SetUp, because start_note does not touch the master volume.
        sd_master_volume = c.master;
        start_note(0, 1, c.volume, c.panning);
        uint8_t stereo[4 * 2];
        sd_mix_tick_stereo(stereo, 2, 1);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(s16_at(stereo, 2 * i), c.left * 100);
            EXPECT_EQ(s16_at(stereo, 2 * i + 1), c.right * 100);
        }
        SetUp();
        sd_master_volume = c.master;
        start_note(0, 1, c.volume, c.panning);
        uint8_t mono[2 * 2];
        sd_mix_tick_mono(mono, 2, 1);
        EXPECT_EQ(s16_at(mono, 0), c.mono * 100);
        EXPECT_EQ(s16_at(mono, 1), c.mono * 100);
    }
}

TEST_F(SdMixer, PositionAndStepCarryOverUnlessSetAgain)
{
    start_note(0, 2, 64, 0);
    uint8_t out[4 * 4];
    // Output starts one byte past the offset, so the three frames read bytes 1, 2 and 3. The tick
    // commits the requests and clears both change flags.
    sd_mix_tick_stereo(out, 3, 1);
    EXPECT_EQ(s16_at(out, 4), 129 * 3) << "third frame reads byte 3";
    EXPECT_EQ(sd_requested[0].position_changed, 0);
    EXPECT_EQ(sd_requested[0].step_changed, 0);

    // Volume, panning and sample change; position and step were not set: the channel plays on.
    sd_select_channel(0);
    sd_set_volume(32);
    sd_set_panning(255);
    sd_play_sample(2);
    sd_mix_tick_stereo(out, 2, 1);
    EXPECT_EQ(s16_at(out, 0), 0);
    EXPECT_EQ(s16_at(out, 1), 64 * 4) << "right gain 64 on byte 4";
    // Bytes 4 and 5 were read, so the mixing record ends at 5.
    EXPECT_EQ(sd_mixing[0].position, 5u);

    // A new period alone keeps the place and changes the speed.
    sd_selected->step = 2;
    sd_selected->step_changed = 1;
    sd_mix_tick_stereo(out, 1, 1);
    // From 5 with step 2, the frame reads byte 7, still at right gain 64.
    EXPECT_EQ(s16_at(out, 1), 64 * 7);

    // A new position alone keeps the speed.
    sd_set_offset(50);
    sd_mix_tick_stereo(out, 1, 1);
    // From the new offset 50 with step 2, the frame reads byte 52.
    EXPECT_EQ(s16_at(out, 1), 64 * 52);
}

TEST_F(SdMixer, SilentChannelsAddNothingAndStayPut)
{
    struct Case {
        const char *label;
        int32_t volume;
        uint32_t length;
    };
    const Case cases[] = {{"volume 0", 0, 100}, {"length 0", 64, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SetUp();
        sd_set_channel_count(2);
        start_note(0, 1, 64, 0);
        start_note(1, 2, c.volume, 0);
        sd_requested[1].length = c.length;
        // Written after start_note's offset, so the commit copies position 10. A silent channel is
        // skipped and does not advance.
        sd_requested[1].position = 10;
        uint8_t out[4 * 3];
        sd_mix_tick_stereo(out, 3, 1);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(s16_at(out, 2 * i), 12900) << "only channel 0 sounds";
        EXPECT_EQ(sd_mixing[1].position, 10u);
    }
}

TEST_F(SdMixer, OnlyTheFirstChannelCountChannelsMix)
{
    start_note(0, 1, 64, 0);
    start_note(1, 1, 64, 0);
    sd_set_channel_count(1);
    uint8_t out[4];
    sd_mix_tick_stereo(out, 1, 1);
    EXPECT_EQ(s16_at(out, 0), 12900);
    // Channels beyond the count are neither mixed nor committed.
    EXPECT_EQ(sd_mixing[1].volume, 0) << "channel 1 is not even committed";
    sd_set_channel_count(2);
    sd_mix_tick_stereo(out, 1, 1);
    // Both channels sound: 2 × 12900.
    EXPECT_EQ(s16_at(out, 0), 25800);
}

TEST_F(SdMixer, EndedOneShotRepeatsFirstByteUntilAPeriodRestartsIt)
{
    // 100 bytes from 97: reads 98 and 99, then ends.
    start_note(0, 2, 64, 0);
    sd_set_offset(97);
    uint8_t out[4 * 4];
    sd_mix_tick_stereo(out, 4, 1);
    EXPECT_EQ(s16_at(out, 0), 129 * 98);
    EXPECT_EQ(s16_at(out, 2), 129 * 99);
    // The third frame passes the end. The one-shot end zeroes position, step and volume in the
    // mixing record.
    EXPECT_EQ(s16_at(out, 4), 0);
    EXPECT_EQ(sd_mixing[0].position, 0u);
    EXPECT_EQ(sd_mixing[0].step, 0u);
    EXPECT_EQ(sd_mixing[0].volume, 0);

    // No new period or position: byte 0 on every output, silenced again after the tick.
    sd_requested[0].data = flat100; // shows the stand-still byte as 100
    // The requested volume of 64 is committed again, but with step 0 each frame reads byte 0.
    // After the tick the channel is ended again.
    sd_mix_tick_stereo(out, 2, 1);
    EXPECT_EQ(s16_at(out, 0), 12900);
    EXPECT_EQ(s16_at(out, 2), 12900);
    EXPECT_EQ(sd_mixing[0].volume, 0);
    EXPECT_EQ(sd_mixing[0].step, 0u);

    // A requested volume of 0 skips the channel.
    sd_select_channel(0);
    sd_set_volume(0);
    sd_mix_tick_stereo(out, 1, 1);
    EXPECT_EQ(s16_at(out, 0), 0);

    // A new period alone plays the sample again from its start.
    sd_requested[0].data = counting.bytes;
    sd_set_volume(64);
    one_byte_step();
    sd_mix_tick_stereo(out, 2, 1);
    // From 0 with step 1, the frames read bytes 1 and 2.
    EXPECT_EQ(s16_at(out, 0), 129 * 1);
    EXPECT_EQ(s16_at(out, 2), 129 * 2);
}

TEST_F(SdMixer, EightBitTickScalesClipsAndBiases)
{
    // 8-bit output is 128 + (sum >> 9). Offset 9 gives bytes 10 and 11: 129 × 10 = 1290 >> 9 = 2,
    // so 130. Stereo continues at bytes 12 and 13, and its right side, at gain 0, holds the bias
    // of 128.
    start_note(0, 2, 64, 0);
    sd_set_offset(9);
    uint8_t mono[2];
    sd_mix_tick_mono(mono, 2, 0);
    EXPECT_EQ(mono[0], 128 + (129 * 10 >> 9));
    EXPECT_EQ(mono[1], 128 + (129 * 11 >> 9));
    uint8_t stereo[4];
    sd_mix_tick_stereo(stereo, 2, 0);
    EXPECT_EQ(stereo[0], 128 + (129 * 12 >> 9));
    EXPECT_EQ(stereo[1], 128);
    EXPECT_EQ(stereo[2], 128 + (129 * 13 >> 9));
}

TEST_F(SdMixer, InterpolateSwitchesEveryChannelToTheInterpolatingMixer)
{
    start_note(0, 2, 64, 0);
    sd_selected->step = 0;
    sd_selected->step_frac = 0x80000000u;
    sd_interpolate = 1;
    uint8_t out[2];
    // sd_interpolate is global, so this tick sends the channel through the interpolating mixer
    // with w = 32.
    sd_mix_tick_mono(out, 1, 1);
    // Halfway between bytes 0 and 1 at gain 129: table loops would give 0.
    EXPECT_EQ(s16_at(out, 0), (1 * 129 * 32) >> 6);
}

TEST(SdConvert, EveryOutputKindClipsAtItsLimits)
{
    // s16 clamps to −32768 through 32767. u8 is 128 + (value >> 9), clamped to 0 through 255, with
    // an arithmetic shift: −513 >> 9 = −2 gives 126, and −32769 >> 9 = −65 gives 63.
    const int32_t acc[] = {65535, -65536, 0, 511, 512, -1, -512, -513, 40000, -40000, 1234, -32769};
    const int n = int(std::size(acc));
    const uint8_t u8[] = {255, 0, 128, 128, 129, 127, 127, 126, 206, 49, 130, 63};
    const int16_t s16[] = {32767, -32768, 0, 511, 512, -1, -512, -513, 32767, -32768, 1234, -32768};
    struct Kind {
        const char *name;
        void (*convert)(const int32_t *, void *, int32_t);
        int32_t frames; // stereo frames hold two values
        bool sixteen;
    };
    const Kind kinds[] = {
        {"s16 stereo", sd_convert_s16_stereo, n / 2, true},
        {"s16 mono", sd_convert_s16_mono, n, true},
        {"u8 stereo", sd_convert_u8_stereo, n / 2, false},
        {"u8 mono", sd_convert_u8_mono, n, false},
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.name);
        // Filled with 0xEE and two bytes longer than the longest output, so a byte written past
        // the tick shows.
        std::vector<uint8_t> out(2 * n + 2, 0xEE);
        k.convert(acc, out.data(), k.frames);
        for (int i = 0; i < n; i++) {
            if (k.sixteen)
                EXPECT_EQ(s16_at(out.data(), i), s16[i]) << acc[i];
            else
                EXPECT_EQ(out[size_t(i)], u8[i]) << acc[i];
        }
        EXPECT_EQ(out[size_t(k.sixteen ? 2 * n : n)], 0xEE) << "nothing past the tick";
    }
}

TEST(SdMixerInit, ResetsRecordsKeepsLengthsAndBuildsTheTable)
{
    static const int8_t data[8] = {};
    sd_set_sample(3, data, 8, 2, 6, 1);
    sd_samples[3].unused = 99;
    sd_requested[4].length = 500;
    sd_requested[4].volume = 40;
    sd_mixing[4].length = 600;
    sd_mixing[4].step = 3;
    // Init sets the rate and resets the three record arrays. Sample records lose data and loop
    // fields but keep length and unused. Requested records get volume 0 and panning 127. Mixing
    // records get step 0 and both flags raised, and every record keeps its length.
    sd_mixer_init(21700);
    EXPECT_EQ(sd_mixer_rate, 21700);
    EXPECT_EQ(sd_samples[3].data, nullptr);
    EXPECT_EQ(sd_samples[3].length, 8u);
    EXPECT_EQ(sd_samples[3].loop_start, 0u);
    EXPECT_EQ(sd_samples[3].loop_end, 0u);
    EXPECT_EQ(sd_samples[3].looped, 0);
    EXPECT_EQ(sd_samples[3].unused, 99);
    EXPECT_EQ(sd_requested[4].length, 500u);
    EXPECT_EQ(sd_requested[4].volume, 0);
    EXPECT_EQ(sd_requested[4].panning, 127);
    EXPECT_EQ(sd_mixing[4].length, 600u);
    EXPECT_EQ(sd_mixing[4].step, 0u);
    EXPECT_EQ(sd_mixing[4].step_changed, 1);
    EXPECT_EQ(sd_mixing[4].position_changed, 1);

    // Entry [gain × 256 + byte] holds gain times the byte read as signed: 129 × 0x80 = 129 × −128
    // = −16512, and 1 × 0xFF = −1.
    const int32_t entries[][3] = {{129, 0x80, -16512}, {255, 0x7F, 32385}, {1, 0xFF, -1}, {0, 0x80, 0}, {64, 1, 64}};
    for (const auto &e : entries)
        EXPECT_EQ(sd_volume_table[e[0] * 256 + e[1]], e[2]) << e[0] << " x " << e[1];
}

} // namespace
