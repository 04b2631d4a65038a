// Frame pacing against a scripted clock.
#include <gtest/gtest.h>
#include <vector>

#include "music/music.h"
#include "runtime/demo.h"

static std::vector<uint32_t> clock_reads;
static size_t clock_next;

// Each read of the clock takes the next scripted value; the last one repeats.
uint32_t music_get_ticks()
{
    uint32_t v = clock_reads[std::min(clock_next, clock_reads.size() - 1)];
    clock_next++;
    return v;
}

struct wait_case {
    const char *name;
    uint32_t last;
    std::vector<uint32_t> reads;
    uint32_t result;
    size_t reads_used;
};

void PrintTo(const wait_case &c, std::ostream *os)
{
    *os << c.name;
}

class Wait : public testing::TestWithParam<wait_case> {};

TEST_P(Wait, SpinsOnFreshReadsAndReturnsOneMoreRead)
{
    const wait_case &c = GetParam();
    demo_last_tick = c.last;
    clock_reads = c.reads;
    clock_next = 0;
    EXPECT_EQ(demo_wait_tick(), c.result);
    EXPECT_EQ(demo_last_tick, c.result);
    EXPECT_EQ(clock_next, c.reads_used);
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, Wait,
    testing::Values(
        // A tick began since the last call: returns at once.
        wait_case{"new_tick", 0, {1, 1}, 1, 2},
        // Same tick: spins until the counter changes.
        wait_case{"spin", 1, {1, 1, 1, 2, 2}, 2, 5},
        // The value is read again after the change is seen.
        wait_case{"reread", 5, {6, 7}, 7, 2},
        // The counter wraps: any change ends the wait.
        wait_case{"wrap", 0xffffffffu, {0xffffffffu, 0, 0}, 0, 3}),
    [](const testing::TestParamInfo<wait_case> &i) { return std::string(i.param.name); });

TEST(Wait, TwoCallsInOneTickReturnAtOnceThenOnTheNextTick)
{
    demo_last_tick = 10;
    clock_reads = {11, 11, 11, 11, 11, 12, 12};
    clock_next = 0;
    EXPECT_EQ(demo_wait_tick(), 11u);
    EXPECT_EQ(clock_next, 2u);
    EXPECT_EQ(demo_wait_tick(), 12u);
    EXPECT_EQ(clock_next, 7u);
}
