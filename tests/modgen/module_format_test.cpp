// The generated module's layout: header, order list, instrument slots, samples and pattern commands.
#include "tests/modgen/mg_test_module.h"
#include "tools/modgen/mg_module.h"
#include "tools/modgen/mg_score.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

const std::vector<uint8_t> &mod = mgt_module();

const std::vector<int> played_orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 14, 16, 15, 17, 18, 20, 21, 22, 23, 19};

bool is_empty_slot(int n)
{
    return n == 2 || n == 16 || n == 18;
}

TEST(ModuleHeader, LayoutAndOrderList)
{
    EXPECT_EQ(mod.size(), 1084u + 24u * 3072u + 957186u);
    EXPECT_EQ(std::memcmp(&mod[1080], "12CH", 4), 0);
    EXPECT_EQ(mgt_song_length(mod), 26);
    EXPECT_EQ(mgt_restart(mod), 25);
    for (int i = 0; i < 128; i++)
        EXPECT_EQ(mgt_order(mod, i), i < 26 ? played_orders[size_t(i)] : 0) << "order " << i;
    EXPECT_EQ(mgt_pattern_count(mod), 24);
}

TEST(ModuleHeader, SameBytesOnEveryBuild)
{
    EXPECT_TRUE(mg_build_module() == mod);
}

TEST(ModuleInstruments, SlotsFinetunesAndVolumes)
{
    for (int n = 1; n <= 31; n++) {
        mgt_instrument s = mgt_ins(mod, n);
        bool sharp = n == 1 || (n >= 3 && n <= 8);
        EXPECT_EQ(s.finetune, sharp ? 0xD : 0) << "instrument " << n;
        EXPECT_LE(s.volume, 64) << "instrument " << n;
        EXPECT_LE(s.length, 65534) << "instrument " << n;
        if (is_empty_slot(n))
            EXPECT_EQ(s.length, 0) << "instrument " << n;
        else
            EXPECT_GT(s.length, 0) << "instrument " << n;
    }
}

TEST(ModuleInstruments, SampleDataFillsTheFileToItsLastByte)
{
    size_t total = 0;
    for (int n = 1; n <= 31; n++)
        total += size_t(mgt_ins(mod, n).length);
    EXPECT_EQ(total, 957186u);
    mgt_instrument last = mgt_ins(mod, 31);
    EXPECT_EQ(reinterpret_cast<const uint8_t *>(last.data) + last.length, mod.data() + mod.size());
}

// Exactly one sample loops; every other one starts and ends on 0, since a finished one-shot
// channel keeps adding its first byte to the mix.
TEST(ModuleInstruments, OneLoopAndSilentEndsElsewhere)
{
    int looped = 0;
    for (int n = 1; n <= 31; n++) {
        mgt_instrument s = mgt_ins(mod, n);
        if (s.length == 0)
            continue;
        if (s.loop_length > 2) {
            looped++;
            EXPECT_EQ(s.loop_start, 27166);
            EXPECT_EQ(s.loop_length, 22916);
            EXPECT_LE(s.loop_start + s.loop_length, s.length);
        } else {
            EXPECT_EQ(s.loop_start, 0) << "instrument " << n;
            EXPECT_EQ(s.data[0], 0) << "instrument " << n;
            EXPECT_EQ(s.data[s.length - 1], 0) << "instrument " << n;
        }
    }
    EXPECT_EQ(looped, 1);
}

// The looped pad repeats exactly: the bytes that lead up to its loop end are the ones that
// lead up to its loop start, so the jump back is as smooth as any other step of the wave.
TEST(ModuleInstruments, PadLoopHasNoSeam)
{
    for (int n = 1; n <= 31; n++) {
        mgt_instrument s = mgt_ins(mod, n);
        if (s.loop_length <= 2)
            continue;
        const int8_t *start = s.data + s.loop_start, *end = s.data + s.loop_start + s.loop_length;
        EXPECT_EQ(std::memcmp(start - 4096, end - 4096, 4096), 0);
    }
}

// Each cell of every pattern, with the pattern and row it stands in.
struct placed_cell {
    int pattern, row, ch;
    mgt_cell c;
};

std::vector<placed_cell> all_cells()
{
    std::vector<placed_cell> out;
    for (int p = 0; p < 24; p++)
        for (int r = 0; r < 64; r++)
            for (int ch = 0; ch < mgt_channels; ch++)
                out.push_back({p, r, ch, mgt_cell_at(mod, p, r, ch)});
    return out;
}

TEST(ModulePatterns, NotesUseExactPeriodsAndRealInstruments)
{
    for (const placed_cell &pc : all_cells()) {
        if (pc.c.period) {
            const uint16_t *row0 = mg_period_row(0);
            const uint16_t *hit = std::find(row0 + 24, row0 + 60, pc.c.period);
            EXPECT_NE(hit, row0 + 60) << "period " << pc.c.period << " at pattern " << pc.pattern << " row " << pc.row;
        }
        if (pc.c.ins) {
            EXPECT_LE(pc.c.ins, 31);
            EXPECT_FALSE(is_empty_slot(pc.c.ins)) << "pattern " << pc.pattern << " row " << pc.row;
        }
    }
}

// Tempo, speed, break and stop each stand in exactly one place.
TEST(ModulePatterns, TimingCommandsStandWhereTheShowNeedsThem)
{
    std::vector<std::pair<int, int>> tempo, speed, breaks, stops;
    for (const placed_cell &pc : all_cells()) {
        std::pair<int, int> at = {pc.pattern, pc.row};
        if (pc.c.effect == 0xF && pc.c.param >= 32)
            tempo.push_back(at);
        if (pc.c.effect == 0xF && pc.c.param > 0 && pc.c.param < 32)
            speed.push_back(at);
        if (pc.c.effect == 0xF && pc.c.param == 0)
            stops.push_back(at);
        if (pc.c.effect == 0xD) {
            breaks.push_back(at);
            EXPECT_EQ(pc.c.param, 0);
        }
        EXPECT_NE(pc.c.effect, 0xB) << "position jump at pattern " << pc.pattern << " row " << pc.row;
    }
    using at = std::vector<std::pair<int, int>>;
    EXPECT_EQ(tempo, (at{{0, 0}}));
    EXPECT_EQ(speed, (at{{0, 0}}));
    EXPECT_EQ(breaks, (at{{15, 31}}));
    EXPECT_EQ(stops, (at{{19, 63}}));
    bool faf = false, f08 = false;
    for (int ch = 0; ch < mgt_channels; ch++) {
        mgt_cell c = mgt_cell_at(mod, 0, 0, ch);
        faf |= c.effect == 0xF && c.param == 0xAF;
        f08 |= c.effect == 0xF && c.param == 0x08;
    }
    EXPECT_TRUE(faf);
    EXPECT_TRUE(f08);
}

// The frozen row's start runs again on every tick, so it holds the stop and nothing else.
TEST(ModulePatterns, FrozenRowHoldsOnlyTheStop)
{
    int stops = 0;
    for (int ch = 0; ch < mgt_channels; ch++) {
        mgt_cell c = mgt_cell_at(mod, 19, 63, ch);
        EXPECT_EQ(c.period, 0) << "channel " << ch;
        EXPECT_EQ(c.ins, 0) << "channel " << ch;
        if (c.effect == 0xF)
            stops++;
        else
            EXPECT_EQ(c.effect | c.param, 0) << "channel " << ch;
    }
    EXPECT_EQ(stops, 1);
}

// Only commands the player plays well: no arpeggio, shallow vibrato that a channel set up
// before continuing it, no fine slide up, no pattern loop or delay, volumes within range.
TEST(ModulePatterns, OnlyCommandsThePlayerPlaysWell)
{
    for (int p = 0; p < 24; p++)
        for (int ch = 0; ch < mgt_channels; ch++) {
            bool depth_set = false;
            for (int r = 0; r < 64; r++) {
                mgt_cell c = mgt_cell_at(mod, p, r, ch);
                int x = c.param >> 4, y = c.param & 15;
                std::string where = "pattern " + std::to_string(p) + " row " + std::to_string(r) +
                                    " channel " + std::to_string(ch);
                if (c.effect == 0) {
                    EXPECT_EQ(c.param, 0) << where;
                }
                if (c.effect == 4) {
                    EXPECT_TRUE(y == 1 || y == 2 || (y == 0 && depth_set)) << where;
                    depth_set = true;
                }
                if (c.effect == 0xE) {
                    EXPECT_TRUE(x != 1 && x != 6 && x != 0xE) << where;
                }
                if (c.effect == 0xC) {
                    EXPECT_LE(c.param, 64) << where;
                }
                if (c.effect == 9 && c.ins) {
                    EXPECT_LT(c.param * 256, mgt_ins(mod, c.ins).length) << where;
                }
            }
        }
}

} // namespace
