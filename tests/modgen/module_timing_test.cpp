// The song as the show's clock: where each part of the show begins, the freeze, and the sync events.
#include "tests/modgen/mg_test_module.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// Far enough to see the freeze hold.
constexpr int ticks_played = 13200;

struct song_clock : testing::Test {
    static const std::vector<mgt_tick> &ticks()
    {
        static const std::vector<mgt_tick> t = mgt_play(mgt_module(), ticks_played);
        return t;
    }
    // The tick (counted from 1) on which the position first passes `limit`, compared unsigned as
    // the show compares it; 0 if it never does.
    static int first_past(int limit)
    {
        for (size_t k = 0; k < ticks().size(); k++)
            if (uint32_t(ticks()[k].position) > uint32_t(limit))
                return int(k) + 1;
        return 0;
    }
    static int first_at(int position)
    {
        for (size_t k = 0; k < ticks().size(); k++)
            if (ticks()[k].position == position)
                return int(k) + 1;
        return 0;
    }
};

TEST_F(song_clock, PositionNeverRunsBackwards)
{
    for (size_t k = 1; k < ticks().size(); k++)
        ASSERT_GE(ticks()[k].position, ticks()[k - 1].position) << "tick " << k + 1;
}

// Each part of the show begins when the position passes the previous part's limit. At speed 8 a
// row is 8 ticks, so every 32-row transition gets the 256 ticks it needs, and the still picture
// and the closing wipe (280 + 256 ticks after the last part) end just as the song freezes.
TEST_F(song_clock, PartsBeginInOrderAndTheSongFreezesAsTheShowEnds)
{
    static const int part_ticks[mgt_part_count] = {512, 512, 1536, 256, 256, 256, 768, 512, 256, 512, 768,
                                                   256, 768, 256, 256, 256, 768, 256, 512, 256, 2784};
    EXPECT_EQ(first_at(0), 1);
    int begin = 1;
    for (int i = 0; i < mgt_part_count; i++) {
        int end = first_past(mgt_part_limit[i]);
        std::printf("part %c begins at tick %d\n", mgt_part_name[i], begin);
        EXPECT_EQ(end - begin, part_ticks[i]) << "part " << mgt_part_name[i];
        begin = end;
    }
    int freeze = first_at(2563);
    std::printf("the still picture begins at tick %d; the song freezes at tick %d\n", begin, freeze);
    EXPECT_EQ(freeze, begin + 280 + 256);
    for (size_t k = size_t(freeze); k < ticks().size(); k++)
        ASSERT_EQ(ticks()[k].position, 2563);
}

// The break acts as its row starts: that row reads 1863 instead of 1831 and lasts 8 ticks.
TEST_F(song_clock, BreakCutsOrderEighteenInHalf)
{
    EXPECT_EQ(first_at(1863), first_at(1830) + 8);
    EXPECT_EQ(first_at(1900), first_at(1863) + 8);
    EXPECT_EQ(first_at(1831), 0);
    EXPECT_EQ(first_at(1832), 0);
}

// Parts P to R: the fire's ring grows on every fourth row, 40 times, from 6 segments to 45.
TEST_F(song_clock, FireGrowsOnEveryFourthRowFromTheFirePart)
{
    int from = first_past(1499), to = first_past(1731);
    int fires = 0;
    for (int k = from; k < to; k++)
        fires += ticks()[size_t(k - 1)].fire;
    EXPECT_EQ(fires, 40);
}

// Parts N to P: the beat never pauses longer than 8 rows (64 ticks), and the shaker's half of
// pattern 14 brings one every other row.
TEST_F(song_clock, BeatsDriveTheSprite)
{
    int from = first_past(1399), to = first_past(1531);
    int last = from, beats = 0, longest = 0;
    for (int k = from; k < to; k++)
        if (ticks()[size_t(k - 1)].beat) {
            longest = std::max(longest, k - last);
            last = k;
            beats++;
        }
    EXPECT_LE(longest, 64);
    EXPECT_EQ(beats, 4 + 16 + 4);
}

} // namespace
