// The timeline's part hook and the harness's clock that the show's cost tools rely on.
#include <gtest/gtest.h>

#include <vector>

#include "music/music.h"
#include "tools/showharness/show_harness.h"

namespace {

struct part_mark {
    int32_t part, event;
    uint32_t tick;
    int32_t position;
    uint32_t frames;     // frames shown before the mark
};

std::vector<part_mark> marks;
uint32_t frames_shown;

void record_mark(int32_t part, int32_t event)
{
    marks.push_back(part_mark{part, event, music_get_ticks(), music_get_position(), frames_shown});
}

// The row at which each part's loop begins: the first row past the limit of the part before.
const int32_t part_start_position[] = {
    0, 100, 200, 500, 532, 600, 632, 800, 900, 932, 1032,
    1200, 1232, 1400, 1432, 1500, 1532, 1700, 1732, 1900, 1932, 2460,
};

}

TEST(ShowParts, HookMarksEverySetUpAndLoopInOrder)
{
    marks.clear();
    frames_shown = 0;
    demo_part_hook = record_mark;
    show_result r = show_run([](const show_frame &) { frames_shown++; });
    demo_part_hook = nullptr;
    ASSERT_EQ(r.status, 0);

    // Set-up and loop of parts 0 to 23, then the results.
    ASSERT_EQ(marks.size(), 2u * show_part_count + 1);
    for (int32_t p = 0; p < show_part_count; p++) {
        SCOPED_TRACE(show_part_name(p));
        const part_mark &setup = marks[2 * p], &loop = marks[2 * p + 1];
        EXPECT_EQ(setup.part, p);
        EXPECT_EQ(setup.event, 0);
        EXPECT_EQ(loop.part, p);
        EXPECT_EQ(loop.event, 1);
        // Set-ups run between ticks and show nothing, but for the still picture, shown once.
        EXPECT_EQ(loop.tick, setup.tick);
        EXPECT_EQ(loop.frames - setup.frames, p == show_part_count - 2 ? 1u : 0u);
        if (p >= 1 && p <= 22) {
            EXPECT_EQ(setup.position, part_start_position[p - 1]);
        }
    }
    EXPECT_EQ(marks.back().part, show_part_count);
    EXPECT_EQ(marks.back().event, 0);
    // The still picture stands for 280 ticks, the closing wipe runs for 256.
    EXPECT_EQ(marks[2 * 23].tick - marks[2 * 22].tick, 280u);
    EXPECT_EQ(marks.back().tick - marks[2 * 23].tick, 256u);
}

namespace {

constexpr uint64_t burn_ns = 100000;

void burn()
{
    uint64_t t = show_thread_ns();
    while (show_thread_ns() - t < burn_ns) {
    }
}

uint32_t polls;
uint32_t clock_moved_in_poll;

void burning_poll()
{
    polls++;
    uint64_t before = show_cpu_ns();
    burn();
    clock_moved_in_poll += show_cpu_ns() != before;
}

}

// The show's clock stands still while the harness runs its stand-ins and the tools' callbacks.
TEST(ShowParts, TimedClockLeavesOutTheCallbacks)
{
    uint32_t frames = 0;
    polls = 0;
    clock_moved_in_poll = 0;
    show_on_poll = burning_poll;
    show_timed = true;
    uint64_t thread0 = show_thread_ns(), show0 = show_cpu_ns();
    // Esc at tick 300 ends the show in part A.
    show_result r = show_run(
        [&](const show_frame &) {
            frames++;
            burn();
        },
        300);
    uint64_t thread = show_thread_ns() - thread0, show = show_cpu_ns() - show0;
    show_timed = false;
    show_on_poll = nullptr;
    EXPECT_EQ(r.status, 1);
    EXPECT_GT(polls, 250u);
    EXPECT_EQ(clock_moved_in_poll, 0u);
    EXPECT_GT(show, 0u);
    EXPECT_GE(thread - show, (uint64_t)(frames + polls) * burn_ns);
}
