// Music synchronisation: registry, condition matching and the once-a-tick dispatch.
#include <gtest/gtest.h>

#include "music/music.h"
#include "music/music_sync.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

int fired_a = 0;
int fired_b = 0;
std::vector<int> fired_at;     // position * 10 + row tick of every call of count_a

void count_a()
{
    fired_a++;
    fired_at.push_back(music_get_position() * 10 + pt_row_tick);
}

void count_b()
{
    fired_b++;
}

constexpr int32_t any = -1;

sync_cond cond(int32_t instrument, int32_t divisor, int32_t row_mod, int32_t tick)
{
    return {{any, any, instrument, instrument < 0 ? any : instrument, any, any, any, any, any, any,
             any, any, divisor, row_mod, row_mod, tick, tick}};
}

class Sync : public testing::Test {
protected:
    void SetUp() override
    {
        music_sync_count = 0;
        fired_a = fired_b = 0;
        fired_at.clear();
        music_device = 0;
    }
    void TearDown() override { music_sync_count = 0; }
};

// The demo's beat record fires once on tick 1 of row 0 although both of its conditions match,
// and the instrument condition holds on later rows while the channel keeps the instrument.
TEST_F(Sync, BeatRecordFiresOncePerTick)
{
    static const sync_cond beat[2] = {cond(3, 8, 0, 1), cond(5, 2, 0, 1)};
    static const sync_record record = {count_a, 2, beat};
    // Ids grow by one with each registration, also after the registry was emptied.
    int32_t id1 = music_sync_register(&record);
    int32_t id2 = music_sync_register(&record);
    EXPECT_GT(id1, 0);
    EXPECT_EQ(id2, id1 + 1);
    music_sync_count = 0;
    ASSERT_NE(music_sync_register(&record), 0);

    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 3, 4, 0, 64);
    tm_instrument(m, 5, 4, 0, 64);
    tm_note(m, 0, 0, 0, 428, 3);
    tm_note(m, 0, 0, 1, 428, 5);
    tm_effect(m, 0, 0, 3, 0xF, 2);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    for (int i = 0; i < 18; i++)
        music_timer_tick();
    // Rows 0..8 at speed 2: instrument 5 fires on even rows, instrument 3 adds nothing.
    EXPECT_EQ(fired_at, (std::vector<int>{1, 21, 41, 61, 81}));
}

TEST_F(Sync, RowDivisorConditionFiresOnEveryFourthRow)
{
    static const sync_cond every4 = cond(any, 4, 0, 1);
    static const sync_record record = {count_a, 1, &every4};
    static const sync_record none = {count_b, 0, &every4};
    ASSERT_NE(music_sync_register(&record), 0);
    ASSERT_NE(music_sync_register(&none), 0);
    test_module m = tm_new(4, "M.K.", 1);
    tm_effect(m, 0, 0, 3, 0xF, 3);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    // No dispatch runs before the first tick.
    EXPECT_EQ(fired_a, 0);
    for (int i = 0; i < 30; i++)
        music_timer_tick();
    EXPECT_EQ(fired_at, (std::vector<int>{1, 41, 81}));
    EXPECT_EQ(fired_b, 0);
}

TEST_F(Sync, RegistryHoldsAtMost1024Records)
{
    static const sync_cond c = cond(any, 1, 0, any);
    static const sync_record record = {count_a, 1, &c};
    static const sync_record last = {count_b, 1, &c};
    for (int i = 0; i < music_sync_max; i++)
        ASSERT_NE(music_sync_register(&record), 0);
    EXPECT_EQ(music_sync_register(&last), 0);
    EXPECT_EQ(music_sync_count, music_sync_max);

    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    music_timer_tick();
    EXPECT_EQ(fired_a, music_sync_max);
    EXPECT_EQ(fired_b, 0);
}

// A row divisor of 0 would divide by zero in the matcher: the record is refused.
TEST_F(Sync, RowDivisorZeroIsRefused)
{
    static const sync_cond conds[2] = {cond(any, 4, 0, 1), cond(any, 0, 0, 1)};
    static const sync_record record = {count_a, 2, conds};
    EXPECT_EQ(music_sync_register(&record), 0);
    EXPECT_EQ(music_sync_count, 0);
}

TEST(SyncRange, NegativeHighMatchesAnything)
{
    struct { int32_t value, lo, hi, in; } cases[] = {
        {5, 0, 10, 1}, {0, 0, 10, 1}, {10, 0, 10, 1}, {11, 0, 10, 0}, {-1, 0, 10, 0},
        {-20, 7, -1, 1}, {100, 100, -5, 1}, {3, 5, 2, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(music_sync_in_range(c.value, c.lo, c.hi), c.in)
            << c.value << " in " << c.lo << ".." << c.hi;
}

// One fixed player state against conditions on each word; words 4 and 5 are never tested.
TEST(SyncMatch, TestsEveryRangeOnSomeChannel)
{
    static pt_note row[4] = {{1, 36, 0, 0}, {0, 84, 0xA, 0x34}, {0, 84, 0, 0}, {0, 84, 0xF, 6}};
    pt_channel_count = 4;
    pt_row_notes = row;
    pt_channel_instrument[0] = 1;
    pt_channel_instrument[1] = 7;
    pt_channel_instrument[2] = 0;
    pt_channel_instrument[3] = 7;
    pt_order_index = 3;
    pt_row = 13;
    pt_row_tick = 2;

    struct { const char *name; sync_cond c; int32_t match; } cases[] = {
        {"all any", {{-1, -1, -1, -1, 9, 9, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1, -1}}, 1},
        {"channel 2-2", {{2, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1, -1}}, 1},
        {"channel 4-9", {{4, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1, -1}}, 0},
        {"instrument 7 effect A", {{-1, -1, 7, 7, -1, -1, 10, 10, -1, -1, -1, -1, 1, -1, -1, -1, -1}}, 1},
        {"instrument 1 effect A", {{-1, -1, 1, 1, -1, -1, 10, 10, -1, -1, -1, -1, 1, -1, -1, -1, -1}}, 0},
        {"param 0x34", {{-1, -1, -1, -1, -1, -1, -1, -1, 52, 52, -1, -1, 1, -1, -1, -1, -1}}, 1},
        {"param 7-9", {{-1, -1, -1, -1, -1, -1, -1, -1, 7, 9, -1, -1, 1, -1, -1, -1, -1}}, 0},
        {"order 3", {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 3, 1, -1, -1, -1, -1}}, 1},
        {"order 4-5", {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 5, 1, -1, -1, -1, -1}}, 0},
        {"row % 4 = 1", {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 1, 1, -1, -1}}, 1},
        {"row % 4 = 0", {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 0, 0, -1, -1}}, 0},
        {"tick 2", {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, 2, 2}}, 1},
        {"tick 0-1", {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, 0, 1}}, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(music_sync_match(&c.c), c.match) << c.name;

    // The row -1 that a loop jump leaves is taken as unsigned: 2^32 - 1 leaves 3 modulo 4.
    pt_row = -1;
    EXPECT_EQ(music_sync_match(&cases[9].c), 0);
    sync_cond mod3 = {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 4, 3, 3, -1, -1}};
    EXPECT_EQ(music_sync_match(&mod3), 1);

    pt_channel_count = 0;
    EXPECT_EQ(music_sync_match(&cases[0].c), 0);
}

} // namespace
