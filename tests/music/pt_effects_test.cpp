// Effect commands: every slot of both action tables, and the limits and steps that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "music/music.h"
#include "music/pt.h"
#include "music/pt_effects.h"
#include "tests/music/test_module.h"

namespace {

// Channel 0 of row 0 gets the note and command under test; channel 3 sets the speed.
struct one_note {
    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes;

    // Sample length 16 is in words (the loader test reads 100 as 200 bytes). A period of 0 also
    // writes instrument 0, so the row carries only the command.
    one_note(int period, int effect, int param, int speed = 6, int volume = 40, int finetune = 0)
    {
        tm_instrument(m, 1, 16, finetune, volume);
        tm_note(m, 0, 0, 0, period, period ? 1 : 0, effect, param);
        // The speed goes on channel 3 so that channel 0 keeps its command field for the command
        // under test.
        tm_effect(m, 0, 0, 3, 0xF, speed);
    }
    void load()
    {
        // The bytes are kept as a member because the loader test shows that patterns and sample
        // data point into this buffer, so it must live while ticks run.
        bytes = tm_bytes(m);
        ASSERT_EQ(rec_load(bytes), 1);
    }
};

// The last value of each tick of an operation on channel 0, ticks 0..n-1 (-1: none sent).
std::vector<int64_t> per_tick(char op, int ticks)
{
    // rec_calls is cleared before every tick, so each entry holds only what that tick sent, e.g.
    // {40, 32, 27, ...} for a slide up of 8 from 40.
    std::vector<int64_t> out;
    for (int i = 0; i < ticks; i++) {
        rec_calls.clear();
        pt_tick();
        std::vector<int64_t> v = rec_values(op, 0);
        out.push_back(v.empty() ? -1 : v.back());
    }
    return out;
}

// Which operations each slot's actions send on one fixed channel state, in order. The row
// tick is 3 at speed 6; the parameter is 0x33 (x = y = 3), or sub-command << 4 | 3 for Ex.
struct slot_case {
    int slot;
    const char *row_start;
    const char *per_tick;
};

// Slots 0x00..0x0F are the main effect numbers and 0x10..0x1F are the Ex sub-commands at 16 + x.
// With row tick 3 and x = 3, E9 (0x19) retriggers and ED (0x1D) starts its note on this tick, so
// both send VPO, while EC (0x1C) cuts and sends V.
const slot_case slot_cases[pt_command_slots] = {
    {0x00, "P", "P"},   {0x01, "", "P"},    {0x02, "", "P"},    {0x03, "", "P"},
    {0x04, "", "P"},    {0x05, "", "PV"},   {0x06, "", "PV"},   {0x07, "", "V"},
    {0x08, "N", ""},    {0x09, "O", ""},    {0x0A, "", "V"},    {0x0B, "", ""},
    {0x0C, "V", ""},    {0x0D, "", ""},     {0x0E, "", ""},     {0x0F, "", ""},
    {0x10, "", ""},     {0x11, "P", ""},    {0x12, "P", ""},    {0x13, "", ""},
    {0x14, "", ""},     {0x15, "", ""},     {0x16, "", ""},     {0x17, "", ""},
    {0x18, "N", ""},    {0x19, "", "VPO"},  {0x1A, "V", ""},    {0x1B, "V", ""},
    {0x1C, "", "V"},    {0x1D, "", "VPO"},  {0x1E, "", ""},     {0x1F, "", ""},
};

// Joins the op letter of each recorded call in call order, giving strings that compare with the
// table's.
std::string ops_of_calls()
{
    std::string s;
    for (const rec_call &c : rec_calls)
        s += c.op;
    return s;
}

TEST(EffectTables, EverySlotSendsItsOperations)
{
    // Slots 0x08 and 0x18 send panning, and E8x also changes the channel's default pan.
    // pt_default_pan is copied here and restored at the end, so later tests start from the same
    // pans.
    uint8_t saved_pan[pt_max_channels];
    std::copy(pt_default_pan, pt_default_pan + pt_max_channels, saved_pan);
    rec_install();
    for (const slot_case &c : slot_cases) {
        SCOPED_TRACE(c.slot);
        // For slot 0x1C the note gets effect 0xE and param 0xC3. For slots below 16 it gets the
        // slot as effect and param 0x33.
        pt_note note = {0, 30, (uint8_t)(c.slot < 16 ? c.slot : 14),
                        (uint8_t)(c.slot < 16 ? 0x33 : (c.slot - 16) << 4 | 3)};
        // Only slot 14 maps elsewhere: effect 0xE with param 0x33 is sub-command 3, slot 16 + 3 =
        // 19.
        ASSERT_EQ(pt_command_slot(note.effect, note.param), c.slot == 14 ? 16 + 3 : c.slot);
        // The channel state is reset for every slot because earlier actions change it. Period 400
        // against note period 300 leaves slides and portamento a distance to move.
        pt_speed = 6;
        pt_row_tick = 3;
        pt_row = 10;
        pt_channel_period[0] = 400;
        pt_channel_note_period[0] = 300;
        pt_channel_note[0] = 30;
        pt_channel_volume[0] = 32;
        pt_channel_finetune[0] = 0;
        rec_calls.clear();
        // The actions are called straight from both tables for channel 0, with no pt_tick, so only
        // each action's own calls are recorded.
        pt_row_start_actions[c.slot](0, &note);
        EXPECT_EQ(ops_of_calls(), c.row_start);
        rec_calls.clear();
        pt_tick_actions[c.slot](0, &note);
        EXPECT_EQ(ops_of_calls(), c.per_tick);
    }
    std::copy(saved_pan, saved_pan + pt_max_channels, pt_default_pan);
}

// The state commands change on row tick 0.
TEST(EffectTables, RowStartCommandsSetTheirState)
{
    rec_install();
    pt_note note = {0, 84, 0xF, 0x1F};
    // Param 0x1F (31) sets the speed. 0xAF (175) then sets the tempo and leaves the speed at 31.
    pt_row_start_actions[0xF](0, &note);
    EXPECT_EQ(pt_speed, 31);
    note.param = 0xAF;
    pt_row_start_actions[0xF](0, &note);
    EXPECT_EQ(pt_tempo, 175);
    EXPECT_EQ(pt_speed, 31);

    note = {0, 84, 0xE, 0xE7};
    // Param 0xE7 is sub-command 0xE with x = 7, stored as the channel's delay. It is looked up
    // through pt_command_slot like a loaded note.
    pt_row_start_actions[pt_command_slot(note.effect, note.param)](2, &note);
    EXPECT_EQ(pt_channel_delay[2], 7);

    note = {0, 84, 0xE, 0x31};
    pt_row_start_actions[pt_command_slot(note.effect, note.param)](2, &note);
    EXPECT_EQ(pt_channel_glissando[2], 1);

    note = {0, 84, 0xE, 0x5B};
    pt_row_start_actions[pt_command_slot(note.effect, note.param)](2, &note);
    EXPECT_EQ(pt_channel_finetune[2], 11);
}

struct wave_case {
    int argument;
    const int16_t *wave;
    bool restarts;
};

TEST(EffectTables, WaveformCommandsChooseByTheLowTwoBits)
{
    // Bits 0..1 choose the table, and bit 2 keeps the position. For example, 13 is binary 1101,
    // which gives the ramp table with no restart.
    const wave_case cases[] = {
        {0, pt_sine_table, true},     {1, pt_ramp_table, true},    {2, pt_square_table, true},
        {3, pt_random_table, true},   {4, pt_sine_table, false},   {7, pt_random_table, false},
        {13, pt_ramp_table, false},
    };
    rec_install();
    for (const wave_case &c : cases) {
        SCOPED_TRACE(c.argument);
        // Both positions start at 9, so a restart shows as 0. The wave pointers are single
        // globals, not per channel.
        pt_channel_vibrato_pos[1] = 9;
        pt_channel_tremolo_pos[1] = 9;
        pt_note vib = {0, 84, 0xE, (uint8_t)(0x40 | c.argument)};
        pt_note trem = {0, 84, 0xE, (uint8_t)(0x70 | c.argument)};
        pt_row_start_actions[pt_command_slot(vib.effect, vib.param)](1, &vib);
        pt_row_start_actions[pt_command_slot(trem.effect, trem.param)](1, &trem);
        EXPECT_EQ(pt_vibrato_wave, c.wave);
        EXPECT_EQ(pt_tremolo_wave, c.wave);
        EXPECT_EQ(pt_channel_vibrato_pos[1], c.restarts ? 0 : 9);
        EXPECT_EQ(pt_channel_tremolo_pos[1], c.restarts ? 0 : 9);
    }
}

struct tick_case {
    const char *name;
    int period;         // of the row's note, 0 for none
    int effect, param;
    int speed, volume, finetune;
    char op;
    std::vector<int64_t> sent;  // last value of op on each tick from 0, -1 for none
    int rows = 1;               // rows from 0 that carry the command (later ones without note)
};

void PrintTo(const tick_case &c, std::ostream *os)
{
    *os << c.name;
}

class EffectTicks : public testing::TestWithParam<tick_case> {};

TEST_P(EffectTicks, SendsPerTick)
{
    const tick_case &c = GetParam();
    one_note n(c.period, c.effect, c.param, c.speed, c.volume, c.finetune);
    // Rows 1.. carry the same command with no note, for the fine slides that act once per row at
    // speed 1.
    for (int row = 1; row < c.rows; row++)
        tm_effect(n.m, 0, row, 0, c.effect, c.param);
    n.load();
    EXPECT_EQ(per_tick(c.op, (int)c.sent.size()), c.sent);
}

// Worked limits: 40 - 8 - 8 = 24 is held at 27. 3424 + 0x80 = 3552, then 3680 is held at 3628.
// Volume 62 + 4 is held at 64. Arpeggio 0x47 on note 36 gives notes 40 and 43 (339, 285). Period
// 28 is note 83, and 83 + 2 = 85 runs past the 85-entry row into finetune row 1's first entry,
// 3400. EC9 and ED8 past the speed act on the last tick.
INSTANTIATE_TEST_SUITE_P(
    Table, EffectTicks,
    testing::Values(
        tick_case{"slide_up_stops_at_27", 40, 1, 0x08, 6, 40, 0, 'P', {40, 32, 27, 27, 27, 27}},
        tick_case{"slide_up_0_lifts_period_0_to_27", 0, 1, 0x00, 3, 40, 0, 'P', {-1, 27, 27}},
        tick_case{"slide_down_stops_at_3628", 3424, 2, 0x80, 6, 40, 0, 'P',
                  {3424, 3552, 3628, 3628}},
        tick_case{"vibrato_depth_15_swings_30", 428, 4, 0x4F, 18, 40, 0, 'P',
                  {428, 428, 439, 449, 455, 458, 455, 449, 439, 428, 417, 407, 401, 398, 401,
                   407, 417, 428}},
        tick_case{"tremolo_depth_30_swings_60_within_0_64", 428, 7, 0x8F, 10, 32, 0, 'V',
                  {32, 32, 64, 64, 64, 32, 0, 0, 0, 32}},
        tick_case{"volume_slide_up_stops_at_64", 428, 0xA, 0x40, 4, 62, 0, 'V', {62, 64, 64, 64}},
        tick_case{"volume_slide_down_stops_at_0", 428, 0xA, 0x04, 4, 3, 0, 'V', {3, 0, 0, 0}},
        tick_case{"note_cut_on_tick_x", 428, 0xE, 0xC3, 6, 40, 0, 'V', {40, -1, -1, 0, -1, -1}},
        tick_case{"note_cut_past_speed_cuts_last_tick", 428, 0xE, 0xC9, 6, 40, 0, 'V',
                  {40, -1, -1, -1, -1, 0}},
        tick_case{"note_cut_0_never", 428, 0xE, 0xC0, 6, 40, 0, 'V', {40, -1, -1, -1, -1, -1}},
        tick_case{"note_delay_starts_on_tick_x", 428, 0xE, 0xD3, 6, 40, 0, 'P',
                  {-1, -1, -1, 428, -1, -1}},
        tick_case{"note_delay_past_speed_starts_last_tick", 428, 0xE, 0xD8, 4, 40, 0, 'O',
                  {-1, -1, -1, 0}},
        tick_case{"retrigger_3_at_speed_6", 428, 0xE, 0x93, 6, 40, 0, 'O',
                  {0, -1, -1, 0, -1, -1, -1}},
        tick_case{"retrigger_without_note_does_nothing", 0, 0xE, 0x93, 6, 40, 0, 'O',
                  {-1, -1, -1, -1, -1, -1}},
        tick_case{"arpeggio_cycles_note_x_y", 428, 0, 0x47, 7, 40, 0, 'P',
                  {428, 339, 285, 428, 339, 285, 428}},
        tick_case{"arpeggio_past_the_table_end_holds_its_last_entry", 28, 0, 0xFF, 3, 40, 15,
                  'P', {28, 28, 28}},
        tick_case{"arpeggio_past_a_row_end_reads_the_next_row", 28, 0, 0x20, 3, 40, 0, 'P',
                  {28, 3400, 28}},
        tick_case{"fine_slide_up_stops_at_27", 28, 0xE, 0x1F, 1, 40, 0, 'P', {27, -1, -1}, 3},
        tick_case{"fine_slide_down_by_1", 3424, 0xE, 0x27, 1, 40, 0, 'P', {3425, 3426, 3427}, 3},
        tick_case{"fine_slide_down_stops_at_3628", 3424, 0xE, 0x21, 1, 40, 8, 'P', {3628, -1}, 2},
        tick_case{"fine_volume_up_stops_at_64", 428, 0xE, 0xA5, 1, 63, 0, 'V', {64, -1, -1}, 3},
        tick_case{"fine_volume_down_stops_at_0", 428, 0xE, 0xB5, 1, 1, 0, 'V', {0, -1, -1}, 3}),
    [](const testing::TestParamInfo<tick_case> &i) { return std::string(i.param.name); });

// C50 reaches the sound system as 80; the next volume slide limits the stored value to 64.
TEST(Effects, SetVolumeAbove64IsSentAsItIs)
{
    one_note n(428, 0xC, 0x50, 2);
    // Row 1 slides down by 1: 80 - 1 = 79 is limited to 64 on tick 3, the first slide tick of that
    // row.
    tm_effect(n.m, 0, 1, 0, 0xA, 0x01);
    n.load();
    EXPECT_EQ(per_tick('V', 4), (std::vector<int64_t>{80, -1, -1, 64}));
    EXPECT_EQ(pt_channel_volume[0], 64);
}

// Tone portamento slides to the note's period and stops there; with glissando it sends the
// nearest note at or below the pitch.
TEST(Effects, TonePortamentoSlidesToTheTarget)
{
    for (int glissando : {0, 1}) {
        SCOPED_TRACE(glissando);
        one_note n(428, 0xE, 0x30 | glissando, 4);
        // Row 1 gives target 381 with no instrument at speed 16. Row 2's 300 keeps that speed.
        // Without glissando: 428 - 16 = 412, then 396, then 380, held at 381. With glissando, 412
        // and 396 are sent as the notes at or below their pitch, 428 and 404.
        tm_note(n.m, 0, 1, 0, 381, 0, 3, 0x10);
        tm_note(n.m, 0, 2, 0, 0, 0, 3, 0x00);
        n.load();
        std::vector<int64_t> sent = per_tick('P', 12);
        if (glissando)
            EXPECT_EQ(sent, (std::vector<int64_t>{428, -1, -1, -1, -1, 428, 404, 381, -1, 381,
                                                  381, 381}));
        else
            EXPECT_EQ(sent, (std::vector<int64_t>{428, -1, -1, -1, -1, 412, 396, 381, -1, 381,
                                                  381, 381}));
        EXPECT_EQ(pt_channel_period[0], 381);
    }
}

// 5xy and 6xy go on with the stored portamento speed and vibrato, and slide the volume.
TEST(Effects, CombinedCommandsKeepTheStoredSpeeds)
{
    one_note n(428, 0, 0, 3);
    tm_note(n.m, 0, 1, 0, 381, 0, 3, 0x08);
    tm_note(n.m, 0, 2, 0, 0, 0, 5, 0x20);
    tm_note(n.m, 0, 3, 0, 0, 0, 4, 0x48);
    tm_note(n.m, 0, 4, 0, 0, 0, 6, 0x02);
    n.load();
    // Glissando is cleared by hand because the portamento test leaves the per-channel flag set
    // with E31.
    pt_channel_glissando[0] = 0;
    std::vector<int64_t> periods, volumes;
    // 15 ticks at speed 3 cover rows 0..4.
    for (int i = 0; i < 15; i++) {
        rec_calls.clear();
        pt_tick();
        std::vector<int64_t> p = rec_values('P', 0), v = rec_values('V', 0);
        periods.push_back(p.empty() ? -1 : p.back());
        volumes.push_back(v.empty() ? -1 : v.back());
    }
    // Row 1 sets the target 381 and slides by 8; row 2 slides on at 8 and raises the volume by
    // 2; row 3 starts a vibrato of speed 4, depth 8; row 4 goes on with it, volume down by 2.
    EXPECT_EQ(periods, (std::vector<int64_t>{428, -1, -1, -1, 420, 412, -1, 404, 396, -1, 396,
                                             402, -1, 407, 410}));
    EXPECT_EQ(volumes, (std::vector<int64_t>{40, -1, -1, -1, -1, -1, -1, 42, 44, -1, -1, -1,
                                             -1, 42, 40}));
}

// 9xx starts the note at p * 256.
TEST(Effects, SampleOffsetSetsThePosition)
{
    one_note n(428, 9, 0x12, 2);
    n.load();
    // 0x12 * 256 = 0x1200 is sent as the start position on tick 0 only.
    EXPECT_EQ(per_tick('O', 2), (std::vector<int64_t>{0x1200, -1}));
}

// E8x sends x * 16 and becomes the channel's default for every later instrument on it.
TEST(Effects, SetPanningKeepsTheChannelDefault)
{
    uint8_t saved = pt_default_pan[3];
    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 1, 16, 0, 40);
    // Speed 1 makes every tick a new row. E83 on channel 3 sends 3 * 16 = 48.
    tm_effect(m, 0, 0, 0, 0xF, 1);
    tm_effect(m, 0, 0, 3, 0xE, 0x83);
    // Row 2's note with an instrument picks up the stored default 48. Row 3's 8 0x99 overrides it.
    tm_note(m, 0, 2, 3, 428, 1);
    tm_note(m, 0, 3, 3, 428, 1, 8, 0x99);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    rec_ticks(4);
    EXPECT_EQ(rec_values('N', 3), (std::vector<int64_t>{48, 48, 0x99}));
    EXPECT_EQ(pt_channel_panning[3], 0x99);
    pt_default_pan[3] = saved;
}

} // namespace
