// Tick timer and music clock: the interval timer, the tick count, the position and the volume.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "music/music.h"
#include "music/pt.h"
#include "tests/music/test_module.h"

namespace {

void no_callback() {}

sighandler_t current_alarm_handler()
{
    struct sigaction now;
    sigaction(SIGALRM, nullptr, &now);
    return now.sa_handler;
}

// The interval is 1,000,000 / hz microseconds (14,285 at 70 Hz) for the first expiry and every
// later one; the stop puts back the timer and the SIGALRM action found at the start.
TEST(Timer, ArmsAtTheRateAndRestoresWhatItFound)
{
    signal(SIGALRM, SIG_IGN);
    for (int hz : {70, 50, 1000}) {
        SCOPED_TRACE(hz);
        music_timer_start(hz, no_callback);
        struct itimerval t;
        getitimer(ITIMER_REAL, &t);
        EXPECT_EQ(t.it_interval.tv_sec, 0);
        EXPECT_EQ(t.it_interval.tv_usec, 1000000 / hz);
        EXPECT_LE(t.it_value.tv_usec, 1000000 / hz);
        EXPECT_EQ(current_alarm_handler(), music_timer_signal);
        music_timer_stop();
        getitimer(ITIMER_REAL, &t);
        EXPECT_EQ(t.it_value.tv_sec, 0);
        EXPECT_EQ(t.it_value.tv_usec, 0);
        EXPECT_EQ(t.it_interval.tv_usec, 0);
        EXPECT_EQ(current_alarm_handler(), SIG_IGN);
    }
    signal(SIGALRM, SIG_DFL);
}

bool wait_for_ticks(uint32_t ticks)
{
    for (int i = 0; i < 2000 && music_get_ticks() < ticks; i++)
        usleep(1000);
    return music_get_ticks() >= ticks;
}

// Without a device no process is forked and the player advances once per timer tick.
TEST(Clock, TimerDrivesThePlayerWithoutADevice)
{
    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    music_device = 0;
    // SIGALRM is held back through the start, so no tick can be counted yet however long the
    // test is paused: the count the start leaves must be exactly 0.
    music_tick_count = 123456;
    sigset_t alarm, saved;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_BLOCK, &alarm, &saved);
    music_start(1000);
    EXPECT_EQ(music_get_ticks(), 0u);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    bool ticked = wait_for_ticks(30);
    music_stop();
    ASSERT_TRUE(ticked);
    uint32_t ticks = music_get_ticks();
    // Speed 6: ticks 1..6 play row 0, 7..12 row 1, ...
    EXPECT_EQ(music_get_position(), (int32_t)(ticks - 1) / 6);
    EXPECT_EQ(music_pipe_fd, -1);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    usleep(20000);
    EXPECT_EQ(music_get_ticks(), ticks);
}

// Called directly, the timer callback is the synchronous drive: one count, one player tick and
// one dispatch without a device; only the count with one.
TEST(Clock, TimerTickCountsAndPlaysOnlyWithoutADevice)
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_effect(m, 0, 0, 0, 0xF, 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(rec_load(bytes), 1);
    music_tick_count = 0;
    music_device = 0;
    for (int i = 0; i < 5; i++)
        music_timer_tick();
    EXPECT_EQ(music_get_ticks(), 5u);
    EXPECT_EQ(music_get_position(), 4);
    music_device = 1;
    music_timer_tick();
    EXPECT_EQ(music_get_ticks(), 6u);
    EXPECT_EQ(music_get_position(), 4);
    music_device = 0;
}

TEST(Clock, TickCountWrapsModulo2To32)
{
    music_device = 1;
    music_tick_count = 0xFFFFFFFFu;
    music_timer_tick();
    EXPECT_EQ(music_get_ticks(), 0u);
    music_device = 0;
}

TEST(Clock, SetVolumeTruncatesTowardZero)
{
    rec_install();
    struct { double v; int32_t master; } cases[] = {{1.0, 63}, {0.999, 62}, {0.5, 31}, {0.0, 0}};
    for (const auto &c : cases) {
        music_set_volume(c.v);
        EXPECT_EQ(rec_master_volume, c.master) << c.v;
    }
}

} // namespace
