// Tick timer and music clock: the 70 Hz SIGALRM timer, the tick count and the song position.
#include <csignal>
#include <cstring>
#include <sys/time.h>

#include "music/music.h"
#include "music/music_sync.h"
#include "music/pt.h"
#include "sound/sd.h"

std::atomic<uint32_t> music_tick_count{0};

static music_timer_callback music_timer_callback_fn = nullptr;
static struct sigaction music_saved_alarm_action;
static struct itimerval music_saved_timer;

void music_timer_signal(int)
{
    music_timer_callback_fn();
}

// The handler is in place before the first expiry can come.
void music_timer_start(int32_t hz, music_timer_callback callback)
{
    music_timer_callback_fn = callback;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = music_timer_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, &music_saved_alarm_action);

    struct itimerval timer;
    timer.it_interval.tv_sec = 0;
    timer.it_interval.tv_usec = 1000000 / hz;
    timer.it_value = timer.it_interval;
    setitimer(ITIMER_REAL, &timer, &music_saved_timer);
}

// Putting the saved timer back stops it when none ran before.
void music_timer_stop()
{
    setitimer(ITIMER_REAL, &music_saved_timer, nullptr);
    sigaction(SIGALRM, &music_saved_alarm_action, nullptr);
}

// With a sound device the sound process paces the player, and this only counts.
void music_timer_tick()
{
    music_tick_count.fetch_add(1, std::memory_order_relaxed);
    if (music_device == 0) {
        pt_tick();
        music_sync_dispatch();
    }
}

uint32_t music_get_ticks()
{
    return music_tick_count.load(std::memory_order_relaxed);
}

// Order and row as of one tick: both are read again until the two reads agree, so a tick that
// lands between the reads of a pair is not mixed into the result.
int32_t music_get_position()
{
    for (;;) {
        int32_t order = pt_order_index.load();
        int32_t row = pt_row.load();
        if (order == pt_order_index.load() && row == pt_row.load())
            return order * 100 + row;
    }
}

// Truncates toward zero: 0.999 gives 62.
void music_set_volume(double v)
{
    sd_ops.set_master_volume((int32_t)(63.0 * v));
}
