// The common channel operations: period to step, offsets, samples, volumes and the record resets.
#include <cstring>
#include <gtest/gtest.h>

#include "sound/sd.h"
#include "tests/sound/sd_test_state.h"

namespace {

class SdChannelOps : public ::testing::Test {
protected:
    // Each test starts from sd_test_reset at a mixer rate of 32000 with channel 5 selected, so
    // every channel operation below writes sd_requested[5].
    void SetUp() override
    {
        sd_test_reset(32000);
        sd_select_channel(5);
    }
};

// The step is the advance in sample bytes per output frame, with step + step_frac / 2^32 standing
// for sd_tracker_clock / (period × rate). Period 428 at 32000 Hz gives 0 whole bytes and a
// fraction of 1112262144 / 2^32. Each case also pins that the low 8 bits of the fraction are zero
// and that the call raises step_changed.
TEST_F(SdChannelOps, PeriodGivesExactStepAndFraction)
{
    struct Case {
        int32_t rate, period;
        uint32_t step, step_frac;
    };
    const Case cases[] = {
        {32000, 428, 0, 1112262144u},  // 0.25896875 of a byte
        {21700, 28, 5, 3596829952u},   // the whole part needs both integer divisions
        {32000, 3628, 0, 131214848u},  // lowest note the player slides to
        {21700, 113, 1, 1917480960u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, period " << c.period);
        sd_mixer_rate = c.rate;
        // Cleared before each call, so the check below proves that this call raised it.
        sd_requested[5].step_changed = 0;
        sd_set_period(c.period);
        EXPECT_EQ(sd_requested[5].step, c.step);
        EXPECT_EQ(sd_requested[5].step_frac, c.step_frac);
        EXPECT_EQ(sd_requested[5].step_frac & 255, 0u);
        EXPECT_EQ(sd_requested[5].step_changed, 1);
    }
}

// Period 428 is set first to give a known step. A period of zero or below must then leave step,
// fraction and step_changed exactly as they were.
TEST_F(SdChannelOps, PeriodOfZeroOrBelowLeavesStepAlone)
{
    sd_set_period(428);
    sd_requested[5].step_changed = 0;
    for (int32_t period : {0, -1, -300}) {
        sd_set_period(period);
        EXPECT_EQ(sd_requested[5].step, 0u) << period;
        EXPECT_EQ(sd_requested[5].step_frac, 1112262144u) << period;
        EXPECT_EQ(sd_requested[5].step_changed, 0) << period;
    }
}

// The cases spell out the rules. An offset moves the channel only when it lies before the length;
// a move sets position to it, clears position_frac and raises position_changed. On a looped
// sample, an offset beyond loop_end also clears looped, even when it lies past the length and does
// not move. An offset equal to loop_end keeps the loop.
TEST_F(SdChannelOps, OffsetFollowsLengthAndLoopRules)
{
    struct Case {
        const char *label;
        uint32_t length, loop_end;
        int32_t looped;
        uint32_t offset;
        bool moves;
        int32_t looped_after;
    };
    const Case cases[] = {
        {"zero-length sample", 0, 0, 0, 0, false, 0},
        {"one-shot, past the end", 4000, 0, 0, 5000, false, 0},
        {"one-shot, at the end", 4000, 0, 0, 4000, false, 0},
        {"one-shot, last byte", 4000, 0, 0, 3999, true, 0},
        {"looped, past the loop", 8000, 3000, 1, 5000, true, 0},
        {"looped, at the loop end", 8000, 3000, 1, 3000, true, 1},
        {"looped, past the length", 8000, 3000, 1, 9000, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        sd_channel &ch = sd_requested[5];
        // Starting each case from a value-initialised record keeps one case's flags out of the
        // next.
        ch = sd_channel{};
        ch.length = c.length;
        ch.loop_end = c.loop_end;
        ch.looped = c.looped;
        // A non-zero position and fraction make a skipped move visible.
        ch.position = 77;
        ch.position_frac = 0x12345600;
        sd_set_offset(c.offset);
        EXPECT_EQ(ch.looped, c.looped_after);
        EXPECT_EQ(ch.position, c.moves ? c.offset : 77u);
        EXPECT_EQ(ch.position_frac, c.moves ? 0u : 0x12345600u);
        EXPECT_EQ(ch.position_changed, c.moves ? 1 : 0);
    }
}

// Values above 252 are held at 252; anything up to 252 is stored as given.
TEST_F(SdChannelOps, MasterVolumeIsCappedAt252)
{
    const int32_t cases[][2] = {{300, 252}, {253, 252}, {252, 252}, {64, 64}, {0, 0}};
    for (const auto &c : cases) {
        sd_set_master_volume(c[0]);
        EXPECT_EQ(sd_master_volume, c[1]) << c[0];
    }
}

TEST_F(SdChannelOps, PlaySampleTakesSampleButKeepsPlace)
{
    static const int8_t data[16] = {};
    // sd_set_sample stores sample 7 and returns 1. sd_play_sample then copies its data, length and
    // loop fields into the selected channel.
    EXPECT_EQ(sd_set_sample(7, data, 16, 4, 12, 1), 1);
    sd_channel &ch = sd_requested[5];
    // Place, speed, volume, panning and both flags get distinct values, so any of them that
    // sd_play_sample touched would show.
    ch.position = 9;
    ch.position_frac = 0x100;
    ch.step = 2;
    ch.step_frac = 0x200;
    ch.volume = 33;
    ch.panning = 200;
    ch.step_changed = 0;
    ch.position_changed = 0;
    sd_play_sample(7);
    EXPECT_EQ(ch.sample_index, 7);
    EXPECT_EQ(ch.data, data);
    EXPECT_EQ(ch.length, 16u);
    EXPECT_EQ(ch.loop_start, 4u);
    EXPECT_EQ(ch.loop_end, 12u);
    EXPECT_EQ(ch.looped, 1);
    EXPECT_EQ(ch.position, 9u);
    EXPECT_EQ(ch.position_frac, 0x100u);
    EXPECT_EQ(ch.step, 2u);
    EXPECT_EQ(ch.step_frac, 0x200u);
    EXPECT_EQ(ch.volume, 33);
    EXPECT_EQ(ch.panning, 200);
    EXPECT_EQ(ch.step_changed, 0);
    EXPECT_EQ(ch.position_changed, 0);
}

// Operations write only the sd_requested record of the selected channel. sd_mixing, which the tick
// mixer plays, keeps its values until a tick commits the request.
TEST_F(SdChannelOps, OperationsWriteTheSelectedRequestedChannelOnly)
{
    sd_select_channel(31);
    EXPECT_EQ(sd_selected_channel, 31);
    sd_set_volume(64);
    sd_set_panning(0);
    sd_set_period(428);
    EXPECT_EQ(sd_requested[31].volume, 64);
    EXPECT_EQ(sd_requested[31].panning, 0);
    EXPECT_EQ(sd_requested[31].step_frac, 1112262144u);
    EXPECT_EQ(sd_requested[5].volume, 0);
    EXPECT_EQ(sd_mixing[31].volume, 0) << "the mixing channel changes only at the next tick";
    sd_set_channel_count(12);
    EXPECT_EQ(sd_channel_count, 12);
}

TEST_F(SdChannelOps, ResetAndClear)
{
    sd_channel ch;
    // Filling every byte with 0xAB makes any byte that sd_channel_reset does not set differ from
    // expected in the memcmp.
    std::memset(&ch, 0xAB, sizeof ch);
    ch.length = 4321;
    // Reset zeroes everything but length, centres panning at 127 and raises both change flags.
    sd_channel_reset(&ch);
    sd_channel expected{};
    expected.length = 4321;
    expected.panning = 127;
    expected.step_changed = 1;
    expected.position_changed = 1;
    EXPECT_EQ(std::memcmp(&ch, &expected, sizeof ch), 0);

    static const int8_t data[4] = {};
    ch.data = data;
    ch.volume = 50;
    ch.position = 3;
    ch.position_frac = 9;
    ch.step = 2;
    // Clear drops the data, volume and position (to 0.0) but, unlike reset, keeps step and length.
    sd_channel_clear(&ch);
    EXPECT_EQ(ch.data, nullptr);
    EXPECT_EQ(ch.volume, 0);
    EXPECT_EQ(ch.position, 0u);
    EXPECT_EQ(ch.position_frac, 0u);
    EXPECT_EQ(ch.step, 2u);
    EXPECT_EQ(ch.length, 4321u);
}

} // namespace
