// The whole show, run synchronously through the real start-up, timeline, music and effects.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/demo.h"
#include "tools/showharness/show_harness.h"

static uint64_t frame_hash(const uint32_t *px)
{
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < 320 * 240; i++)
        h = (h ^ px[i]) * 1099511628211ull;
    return h;
}

// Runs the show in a child process (effects run once per process) and returns the hash of
// every frame and the exit status it ended with.
static uint64_t show_in_child(int32_t *status, uint32_t *frames)
{
    int p[2];
    EXPECT_EQ(pipe(p), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        uint64_t h = 0;
        show_result r = show_run([&](const show_frame &f) { h = h * 31 + frame_hash(f.pixels); });
        uint64_t msg[3] = {h, (uint64_t)(uint32_t)r.status, r.frames};
        (void)!write(p[1], msg, sizeof msg);
        _exit(0);
    }
    close(p[1]);
    uint64_t msg[3] = {};
    EXPECT_EQ(read(p[0], msg, sizeof msg), (ssize_t)sizeof msg);
    close(p[0]);
    int st;
    waitpid(pid, &st, 0);
    *status = (int32_t)msg[1];
    *frames = (uint32_t)msg[2];
    return msg[0];
}

TEST(Show, RunsToTheResultsWithOneFramePerTick)
{
    uint32_t first_pos_frame = 0, last_tick = 0, frames_before_still = 0;
    int32_t last_pos = -1000;
    bool positions_rise = true;
    show_result r = show_run([&](const show_frame &f) {
        if (f.index < 2) {
            for (int i = 0; i < 320 * 240; i++)
                ASSERT_EQ(f.pixels[i], 0u) << "start-up shows black";
            return;
        }
        if (!first_pos_frame)
            first_pos_frame = f.index;
        positions_rise &= f.position >= last_pos;
        last_pos = f.position;
        EXPECT_GE(f.tick, last_tick);
        last_tick = f.tick;
        if (f.position < 2459)
            frames_before_still++;
        for (int i = 0; i < 320 * 240; i += 97)
            ASSERT_EQ(f.pixels[i] >> 24, 0u) << "frames handed to the display have a top byte of 0";
    });
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.substr(r.output.size() - std::string(demo_results_text).size() - 1),
              std::string(demo_results_text) + "\n");
    EXPECT_TRUE(positions_rise);
    // Every part but H waits for a tick before it shows, so frames never outnumber ticks by
    // more than part H's share.
    EXPECT_GT(r.frames, 1000u);
    EXPECT_LE(frames_before_still, r.ticks + 1);
}

TEST(Show, SameFramesEveryRun)
{
    int32_t s1, s2;
    uint32_t f1, f2;
    uint64_t a = show_in_child(&s1, &f1);
    uint64_t b = show_in_child(&s2, &f2);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(f1, f2);
    EXPECT_EQ(a, b);
}

TEST(Show, EscEndsWithAFarewell)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        show_result r = show_run([](const show_frame &) {}, 600);
        std::string msg = std::to_string(r.status) + ":" + r.output;
        (void)!write(p[1], msg.data(), msg.size());
        _exit(0);
    }
    close(p[1]);
    char buf[4096];
    ssize_t n = read(p[0], buf, sizeof buf);
    close(p[0]);
    waitpid(pid, nullptr, 0);
    ASSERT_GT(n, 0);
    std::string msg(buf, (size_t)n);
    EXPECT_EQ(msg.substr(0, 2), "1:");
    ASSERT_GE(msg.size(), 3u);
    EXPECT_EQ(msg.back(), '\n');
}
