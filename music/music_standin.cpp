// Music system stand-in until the player lands: the 70 Hz tick clock with a simulated song
// position (speed 8, 64 rows an order, frozen at the last row of order 25).
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

#include "music/music.h"
#include "music/music_sync.h"

// Ticks since music_start. The SIGALRM handler writes it and other code reads it, so it is atomic.
static std::atomic<uint32_t> music_tick_count{0};
// Song position as order * 100 + row. music_load sets -37 until the first tick.
static std::atomic<int32_t> music_sim_position{0};
// Previous handler and timer, saved by music_start so that music_stop can put them back.
static struct sigaction music_old_alrm;
static struct itimerval music_old_timer;
static bool music_running = false;

static const sync_record *music_sync_records[music_sync_max];
static int32_t music_sync_count = 0;
static int32_t music_sync_next_id = 1;

// Ids count up from 1. Returns 0 once music_sync_max records are held.
int32_t music_sync_register(const sync_record *record)
{
    if (music_sync_count >= music_sync_max)
        return 0;
    music_sync_records[music_sync_count++] = record;
    return music_sync_next_id++;
}

int32_t music_sync_in_range(int32_t value, int32_t lo, int32_t hi)
{
    // A negative hi accepts anything: (5, 0, -1) gives 1.
    return hi < 0 || (lo <= value && value <= hi);
}

int32_t music_sync_match(const sync_cond *)
{
    // Never matches.
    return 0;
}

void music_sync_dispatch()
{
}

int32_t music_select_device()
{
    std::fputs("Select sound device:\n", stdout);
    std::fflush(stdout);
    char c = 0, first = 0;
    bool have = false;
    // Reads stdin a byte at a time up to a newline or end of input, keeping only the first byte.
    while (read(0, &c, 1) == 1 && c != '\n')
        if (!have) {
            first = c;
            have = true;
        }
    // Empties the registry, as the device menu does.
    music_sync_count = 0;
    return first == '0' || first == '1' || first == '2';
}

int32_t music_load(const asset_mut &)
{
    music_sim_position.store(-37);
    return 1;
}

void music_timer_tick()
{
    // With speed 8, tick t falls on row (t - 1) / 8: tick 9 is row 1.
    uint32_t t = music_tick_count.fetch_add(1) + 1;
    uint32_t row = (t - 1) / 8;
    // Row 1663 is row 63 of order 25, so the position stops at 2563.
    if (row > 25 * 64 + 63)
        row = 25 * 64 + 63;
    // Row 70 gives order 1, row 6, so the position is 106.
    music_sim_position.store((int32_t)(row / 64 * 100 + row % 64));
}

static void music_timer_signal(int)
{
    music_timer_tick();
}

void music_start(int32_t hz)
{
    music_tick_count.store(0);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = music_timer_signal;
    sigemptyset(&sa.sa_mask);
    // Calls interrupted by the alarm resume instead of failing.
    sa.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &sa, &music_old_alrm);
    struct itimerval it;
    it.it_interval.tv_sec = 0;
    // At 70 Hz the period is 14285 microseconds. The first expiry comes after one period.
    it.it_interval.tv_usec = 1000000 / hz;
    it.it_value = it.it_interval;
    setitimer(ITIMER_REAL, &it, &music_old_timer);
    music_running = true;
}

void music_stop()
{
    // Restores only what a music_start saved.
    if (!music_running)
        return;
    setitimer(ITIMER_REAL, &music_old_timer, nullptr);
    sigaction(SIGALRM, &music_old_alrm, nullptr);
    music_running = false;
}

uint32_t music_get_ticks()
{
    return music_tick_count.load();
}

int32_t music_get_position()
{
    return music_sim_position.load();
}

void music_set_volume(double)
{
}
