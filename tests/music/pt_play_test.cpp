// Module player: sequencing of orders and rows, note triggering and the reset state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

// Positions at every tick that runs row tick 0 (a held or frozen row shows up again).
std::vector<int> row_trace(int ticks)
{
    // Collects one position per row: `pt_row_tick` is read after the tick, so only ticks that ran
    // a row's tick 0 count, and a held row adds an entry each time it starts again.
    std::vector<int> out;
    for (int i = 0; i < ticks; i++) {
        pt_tick();
        if (pt_row_tick == 0)
            out.push_back(music_get_position());
    }
    return out;
}

std::vector<int> first(const std::vector<int> &v, size_t n)
{
    // Clamps to the trace's length, so a trace shorter than the expected rows compares unequal
    // instead of reading past its end.
    return std::vector<int>(v.begin(), v.begin() + (long)std::min(n, v.size()));
}

TEST(Player, FirstTickStartsOrderZeroRowZero)
{
    test_module m = tm_new(4, "M.K.", 2);
    tm_song(m, 2, 0, {1, 0});
    tm_instrument(m, 1, 16, 0, 40);
    tm_note(m, 1, 0, 2, 428, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    // In these tables a position reads as order × 100 + row (62, 63, then 100), so -37 after
    // loading is order -1, row 63: one row before order 0, row 0, which the first tick moves to.
    EXPECT_EQ(music_get_position(), -37);
    EXPECT_TRUE(rec_calls.empty());

    pt_tick();
    EXPECT_EQ(pt_order_index, 0);
    EXPECT_EQ(pt_row, 0);
    EXPECT_EQ(pt_row_tick, 0);
    // Order 0 names pattern 1, so the note put in pattern 1 is the one triggered on the first
    // tick.
    EXPECT_EQ(pt_current_pattern, 1);
    EXPECT_EQ(rec_values('S', 2), std::vector<int64_t>{1});
    EXPECT_EQ(rec_values('P', 2), std::vector<int64_t>{428});
}

// With speed 6 ticks 0..5 belong to one row; a row that sets speed 3 on its tick 0 lasts 3.
TEST(Player, RowsLastSpeedTicks)
{
    test_module m = tm_new(4, "M.K.", 1);
    // Effect F with parameter 3 on row 1 sets the speed: row 0 runs the default six ticks (0..5),
    // row 1 only three, and row 2 starts at the tenth tick.
    tm_effect(m, 0, 1, 0, 0xF, 3);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    std::vector<int> rows, ticks;
    for (int i = 0; i < 10; i++) {
        pt_tick();
        rows.push_back(pt_row);
        ticks.push_back(pt_row_tick);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2, 3, 4, 5, 0, 1, 2, 0}));
}

// Positions after every tick that runs row tick 0, from tick `from` on. A row that breaks,
// jumps or loops back reads the changed position (row 63, or the loop row - 1) until the next
// row begins.
struct sequence_case {
    const char *name;
    std::function<void(test_module &)> compose;
    int ticks;
    size_t from;
    std::vector<int> rows;
};

void PrintTo(const sequence_case &c, std::ostream *os)
{
    *os << c.name;
}

class PlayerSequence : public testing::TestWithParam<sequence_case> {};

// Speed 1 on row 0 of every pattern unless the case says otherwise, so a tick is a row.
TEST_P(PlayerSequence, VisitsRowsInOrder)
{
    test_module m = tm_new(4, "M.K.", 4);
    tm_song(m, 4, 0, {0, 1, 2, 3});
    for (int p = 0; p < 4; p++)
        tm_effect(m, p, 0, 3, 0xF, 1);
    GetParam().compose(m);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    std::vector<int> trace = row_trace(GetParam().ticks);
    ASSERT_GE(trace.size(), GetParam().from);
    // Drops the first `from` entries, so a case can check just the rows around a pattern or song
    // boundary.
    trace.erase(trace.begin(), trace.begin() + (long)GetParam().from);
    EXPECT_EQ(first(trace, GetParam().rows.size()), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerSequence,
    testing::Values(
        sequence_case{"plain", [](test_module &) {}, 70, 62, {62, 63, 100, 101}},
        sequence_case{"pattern_break_decimal",
                      [](test_module &m) { tm_effect(m, 0, 2, 0, 0xD, 0x21); }, 5, 0,
                      {0, 1, 63, 121, 122}},
        sequence_case{"break_past_last_row_starts_at_0",
                      [](test_module &m) { tm_effect(m, 0, 2, 0, 0xD, 0x70); }, 5, 0,
                      {0, 1, 63, 100, 101}},
        sequence_case{"jump_with_break",
                      [](test_module &m) {
                          // B03 and D05 in one row combine into order 3, row 5; the row itself
                          // shows 263.
                          tm_effect(m, 0, 1, 0, 0xB, 3);
                          tm_effect(m, 0, 1, 1, 0xD, 0x05);
                      },
                      4, 0, {0, 263, 305, 306}},
        sequence_case{"jump_past_song_end_restarts",
                      [](test_module &m) {
                          // Header byte 951 holds the restart order; B7F names order 127, past the
                          // song's four orders, so play goes on at order 2 (200).
                          m.header[951] = 2;
                          tm_effect(m, 0, 1, 0, 0xB, 0x7F);
                      },
                      4, 0, {0, 12663, 200, 201}},
        sequence_case{"pattern_loop_plays_rows_x_plus_1_times",
                      [](test_module &m) {
                          // E60 marks row 1 as the loop start and E62 on row 3 jumps back twice:
                          // rows 1 to 3 play three times and row 3 shows 0, the loop row - 1,
                          // until play moves on.
                          tm_effect(m, 0, 1, 0, 0xE, 0x60);
                          tm_effect(m, 0, 3, 0, 0xE, 0x62);
                      },
                      11, 0, {0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 4}},
        // B00 leaves order -1 and the loop jump keeps the order from wrapping: the next row
        // goes on at the restart position instead of reading before the order list.
        sequence_case{"jump_and_loop_back_in_one_row",
                      [](test_module &m) {
                          tm_effect(m, 0, 1, 1, 0xE, 0x60);
                          tm_effect(m, 0, 2, 0, 0xB, 0x00);
                          tm_effect(m, 0, 2, 1, 0xE, 0x61);
                      },
                      6, 0, {0, 1, -100, 1, -37, 0}},
        sequence_case{"pattern_delay_holds_row",
                      [](test_module &m) {
                          // F02 sets speed 2 and EE2 repeats row 1 twice more: nine ticks are two
                          // for row 0, six for row 1 and the first of row 2.
                          tm_effect(m, 0, 0, 3, 0xF, 2);
                          tm_effect(m, 0, 1, 0, 0xE, 0xE2);
                      },
                      9, 0, {0, 1, 1, 1, 2}},
        sequence_case{"speed_0_freezes",
                      [](test_module &m) { tm_effect(m, 0, 2, 1, 0xF, 0); }, 6, 0,
                      {0, 1, 2, 2, 2, 2}},
        sequence_case{"end_goes_on_at_restart",
                      [](test_module &m) {
                          // Byte 950 cuts the song to two orders and byte 951 restarts it at order
                          // 1: after 163 (order 1, row 63) play goes on at 100.
                          m.header[950] = 2;
                          m.header[951] = 1;
                      },
                      130, 126, {162, 163, 100, 101}}),
    [](const testing::TestParamInfo<sequence_case> &i) { return std::string(i.param.name); });

// After a break, a jump or a loop jump the position reads the changed row (and order) for
// the rest of the row.
TEST(Player, PositionShowsTheJumpUntilTheNextRow)
{
    test_module m = tm_new(4, "M.K.", 2);
    tm_song(m, 2, 0, {0, 1});
    tm_effect(m, 0, 0, 0, 0xF, 2);
    tm_effect(m, 0, 1, 0, 0xE, 0x60);
    tm_effect(m, 0, 2, 0, 0xE, 0x61);
    tm_effect(m, 0, 4, 0, 0xB, 0x01);
    tm_effect(m, 1, 2, 0, 0xD, 0x00);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    std::vector<int> positions;
    for (int i = 0; i < 20; i++) {
        pt_tick();
        positions.push_back(music_get_position());
    }
    // At speed 2 every position appears twice: the row-2 loop jump shows 0, the B01 jump shows 63
    // (order 0, row 63) and the D00 break in pattern 1 shows 163.
    EXPECT_EQ(positions, (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 3, 3, 63, 63, 100,
                                           100, 101, 101, 163, 163}));
}

TEST(Player, ResetFillsRandomAndRampTablesFromRand)
{
    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    // Seeding before the load and again before the check makes `std::rand` give the load's
    // sequence a second time.
    std::srand(7);
    ASSERT_EQ(rec_load(bytes), 1);
    std::srand(7);
    for (int i = 0; i < 64; i++) {
        // `rand() % 511 - 256` keeps each entry in -256..254.
        EXPECT_EQ(pt_random_table[i], std::rand() % 511 - 256);
        // The ramp falls by 8 a step: 255 at index 0, 255 - 8 × 63 = -249 at index 63.
        EXPECT_EQ(pt_ramp_table[i], 255 - 8 * i);
    }
    EXPECT_EQ(pt_speed, 6);
    EXPECT_EQ(pt_tempo, 125);
    EXPECT_EQ(pt_vibrato_wave, pt_sine_table);
}

// One channel's trigger: volume, panning, sample, then period and position, each only when
// the row's note, instrument and effect call for it.
struct trigger_case {
    const char *name;
    int period, instrument, effect, param;
    std::vector<char> ops;
};

void PrintTo(const trigger_case &c, std::ostream *os)
{
    *os << c.name;
}

class PlayerTrigger : public testing::TestWithParam<trigger_case> {};

TEST_P(PlayerTrigger, SendsWhatTheNoteCallsFor)
{
    const trigger_case &c = GetParam();
    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 1, 16, 0, 40);
    tm_instrument(m, 2, 16, 0, 30);
    // Row 0 gives channel 1 instrument 1 and period 856, so a row-1 note without an instrument
    // still has a sample and volume to use.
    tm_note(m, 0, 0, 1, 856, 1);
    tm_note(m, 0, 1, 1, c.period, c.instrument, c.effect, c.param);
    tm_effect(m, 0, 0, 3, 0xF, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    pt_tick();
    // Clears row 0's calls, so only the triggers of the case's row 1 are compared.
    rec_calls.clear();
    pt_tick();
    std::vector<char> ops;
    for (const rec_call &call : rec_calls)
        if (call.channel == 1)
            ops.push_back(call.op);
    EXPECT_EQ(ops, c.ops);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerTrigger,
    testing::Values(trigger_case{"note_and_instrument", 428, 2, 0, 0, {'V', 'N', 'S', 'P', 'O'}},
                    trigger_case{"instrument_alone_keeps_position", 0, 2, 0, 0, {'V', 'N', 'S'}},
                    trigger_case{"note_alone", 428, 0, 0, 0, {'P', 'O'}},
                    trigger_case{"nothing", 0, 0, 0, 0, {}},
                    trigger_case{"portamento_sets_target_only", 428, 0, 3, 0, {}},
                    trigger_case{"portamento_volume_slide_target_only", 428, 0, 5, 0, {}},
                    trigger_case{"offset_comes_from_command", 428, 0, 9, 2, {'P', 'O'}},
                    trigger_case{"set_volume_replaces_instrument_volume", 428, 2, 0xC, 9,
                                 {'N', 'S', 'P', 'O', 'V'}},
                    trigger_case{"set_panning_replaces_default", 428, 2, 8, 9,
                                 {'V', 'S', 'P', 'O', 'N'}},
                    trigger_case{"note_delay_holds_period", 428, 2, 0xE, 0xD3, {'V', 'N', 'S'}},
                    trigger_case{"instrument_above_31_is_none", 428, 0x25, 0, 0, {'P', 'O'}}),
    [](const testing::TestParamInfo<trigger_case> &i) { return std::string(i.param.name); });

TEST(Player, NoteUsesTheChannelsInstrumentFinetuneAndDefaultPanning)
{
    test_module m = tm_new(4, "M.K.", 1);
    // Instrument 1 gets finetune nibble 0x0D; the channels remember it from row 0, where they name
    // the instrument without a note.
    tm_instrument(m, 1, 16, 0x0D, 40);
    tm_note(m, 0, 0, 0, 0, 1);
    tm_note(m, 0, 0, 1, 0, 1);
    tm_note(m, 0, 1, 0, 428, 0);
    tm_note(m, 0, 1, 1, 428, 0, 3, 0);
    tm_effect(m, 0, 0, 3, 0xF, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    rec_ticks(2);
    EXPECT_EQ(rec_values('N', 0), std::vector<int64_t>{112});
    EXPECT_EQ(rec_values('N', 1), std::vector<int64_t>{144});
    // On row 1 the note names no instrument, yet its period 428 is sent as 437: the finetune of
    // the channel's remembered instrument applies.
    EXPECT_EQ(rec_values('P', 0), std::vector<int64_t>{437});
    EXPECT_EQ(pt_channel_note[0], 36);
    EXPECT_EQ(pt_channel_note_period[1], 437);
    // With effect 3 the note only sets the portamento target (437); the channel's period stays 0
    // and nothing is triggered.
    EXPECT_EQ(pt_channel_period[1], 0);
    EXPECT_EQ(pt_channel_instrument[1], 1);
}

// A module rejected by the loader leaves the player without channels: nothing plays.
TEST(Player, RejectedModulePlaysNothing)
{
    test_module m = tm_new(4, "XXXX", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    // The "XXXX" signature is rejected, so the load returns 0, and twenty ticks leave the position
    // at 0 with no calls made.
    EXPECT_EQ(rec_load(bytes), 0);
    rec_ticks(20);
    EXPECT_EQ(music_get_position(), 0);
    EXPECT_TRUE(rec_calls.empty());
}

} // namespace
