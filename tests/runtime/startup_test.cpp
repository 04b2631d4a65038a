// Start-up order, the three fatal exits, and the exit path.
#include <gtest/gtest.h>

#include "runtime/demo.h"
#include "tests/runtime/fake_world.h"

using strings = std::vector<std::string>;

// Each case sets the results the fake returns for display init, sound device select and mode open,
// where 0 is a failure. It also gives the expected printed line and call log.
struct fatal_case {
    const char *name;
    int32_t init, select, open;
    const char *output;
    strings calls;
};

void PrintTo(const fatal_case &c, std::ostream *os)
{
    *os << c.name;
}

class StartupFatal : public testing::TestWithParam<fatal_case> {};

TEST_P(StartupFatal, PrintsItsLineAndRunsOnlyTheAllowedDisplayCalls)
{
    const fatal_case &c = GetParam();
    fake_reset();
    fw.vid_init_result = c.init;
    fw.select_result = c.select;
    fw.open_result = c.open;
    std::string out;
    // Every fatal path returns 1. The log shows that no calls run past the failing step, and
    // vid_close only runs once vid_init has succeeded.
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, c.output);
    EXPECT_EQ(fw.log, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Runtime, StartupFatal,
    testing::Values(
        fatal_case{"init", 0, 1, 1, "System init error. Exiting.\n", {"vid_init"}},
        fatal_case{"sound", 1, 0, 1, "Sound device failure. Exiting.\n",
                   {"vid_init", "music_select_device", "vid_close"}},
        fatal_case{"mode", 1, 1, 0, "Esc pressed or mode not found. Exiting.\n",
                   {"vid_init", "music_select_device", "vid_open 320 240 32 2", "vid_close"}}),
    [](const testing::TestParamInfo<fatal_case> &i) { return std::string(i.param.name); });

TEST(Startup, RunsInOrderAndShowsTwoBlackFramesFirst)
{
    fake_reset();
    // Leave something in the first frame: start-up must clear it before showing.
    demo_frame1[100] = 0xffffff;
    // Esc reported on the first poll ends the run in the start wait, which prints that wait's
    // farewell.
    fw.esc_now = [](const fake_world &) { return true; };
    std::string out;
    EXPECT_EQ(fake_run(&out), 1);
    EXPECT_EQ(out, "Meinaan, sano.\n");
    strings expected = {
        "vid_init", "music_select_device", "vid_open 320 240 32 2", "show F1", "show F1",
        "music_sync_register 0", "music_sync_register 1", "music_load mod_music", "music_start 70",
        "decode pic_wipe1 M M", "decode pic_opening pic pal", "convert pic pal F1 76800",
        // Esc in the start wait: music stopped, display given back, then closed.
        "music_stop", "vid_restore", "vid_close"};
    EXPECT_EQ(fw.log, expected);
    // The size check comes before indexing so that a short record cannot be read out of range.
    ASSERT_GE(fw.shown_black.size(), 2u);
    EXPECT_TRUE(fw.shown_black[0]);
    EXPECT_TRUE(fw.shown_black[1]);
}
