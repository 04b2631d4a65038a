// The FIFO sound card of the device tests.
#include "tests/music/dsp_card.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/music/dsp_fifo.h"

// Monotonic, so a change of the wall clock never moves it; nanoseconds are cut down to whole
// milliseconds.
int64_t dsp_now_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

void dsp_sleep_ms(int64_t ms)
{
    int64_t end = dsp_now_ms() + ms;
    // Each turn checks the clock again, so a signal that ends a usleep early costs only another
    // turn.
    while (dsp_now_ms() < end)
        usleep(1000);
}

bool dsp_card_open(dsp_card &card, int capacity)
{
    char dir[] = "/tmp/music_dsp_XXXXXX";
    if (!mkdtemp(dir))
        return false;
    card.dir = dir;
    card.path = card.dir + "/dsp";
    // On a failure from here on, card.dir and card.path are already set, so dsp_card_close can
    // remove what was made.
    if (mkfifo(card.path.c_str(), 0600) != 0)
        return false;
    // Opened for reading first, so the demo's open for writing does not wait.
    card.fd = open(card.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // F_SETPIPE_SZ returns the size the kernel set, which can be rounded up; less than capacity
    // counts as a failure.
    if (card.fd < 0 || fcntl(card.fd, F_SETPIPE_SZ, capacity) < capacity)
        return false;
    card.played = 0;
    card.start_ms = dsp_now_ms();
    setenv(dsp_fifo_var, card.path.c_str(), 1);
    return true;
}

void dsp_card_play(dsp_card &card, uint32_t bytes_per_second)
{
    // The pace runs from start_ms: 1,000 ms at 8,000 bytes a second makes 8,000 bytes due; an
    // empty FIFO ends the call early, and the shortfall is read at a later call rather than
    // counted as silence.
    uint64_t due = (uint64_t)(dsp_now_ms() - card.start_ms) * bytes_per_second / 1000;
    char buffer[4096];
    while (card.played < due) {
        uint64_t want = due - card.played;
        ssize_t got = read(card.fd, buffer, want < sizeof buffer ? (size_t)want : sizeof buffer);
        if (got <= 0)
            return;
        card.played += (uint64_t)got;
    }
}

static int64_t dsp_now_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// Reads the FIFO into the player's own buffer while it has room.
static void dsp_card_fill_own(dsp_card &card, dsp_card_clock &clock)
{
    char buffer[4096];
    while (clock.own_held < clock.own) {
        uint64_t room = clock.own - clock.own_held;
        ssize_t got = read(card.fd, buffer, room < sizeof buffer ? (size_t)room : sizeof buffer);
        if (got <= 0)
            return;
        clock.own_held += (uint64_t)got;
    }
}

void dsp_card_step(dsp_card &card, dsp_card_clock &clock)
{
    char buffer[4096];
    int64_t now = dsp_now_ns();
    if (clock.last_ns == 0) {
        int waiting = 0;
        if (ioctl(card.fd, FIONREAD, &waiting) != 0 || waiting == 0)
            return;
        // The clock starts only once a byte waits; until last_ns, which lies stand_ms ahead, each
        // step returns at the check below.
        clock.last_ns = now + clock.stand_ms * 1000000;
        return;
    }
    if (now < clock.last_ns)
        return;
    clock.played_ns += std::min(now - clock.last_ns, dsp_card_step_max_ms * 1000000);
    clock.last_ns = now;
    // The product is taken in 128 bits so it cannot overflow; 2.5 s at 8,000 bytes a second makes
    // 20,000 bytes due.
    uint64_t due = (uint64_t)((unsigned __int128)clock.played_ns * clock.rate / 1000000000);
    if (clock.own > 0) {
        dsp_card_fill_own(card, clock);
        // Due bytes not yet played or counted as silence come from the own buffer, and what it
        // lacks becomes silence; the refill after it tops the buffer up at once.
        uint64_t want = due - clock.played - clock.silence;
        uint64_t take = std::min(want, clock.own_held);
        clock.own_held -= take;
        clock.played += take;
        clock.silence += want - take;
        dsp_card_fill_own(card, clock);
        return;
    }
    while (clock.played + clock.silence < due) {
        uint64_t want = due - clock.played - clock.silence;
        ssize_t got = read(card.fd, buffer, want < sizeof buffer ? (size_t)want : sizeof buffer);
        if (got <= 0) {
            // An empty or writerless FIFO turns the whole rest into silence, so played and silence
            // together reach due.
            clock.silence += want;
            break;
        }
        clock.played += (uint64_t)got;
        if (clock.kept)
            clock.kept->insert(clock.kept->end(), buffer, buffer + got);
    }
}

uint64_t dsp_card_step_bytes(const dsp_card_clock &clock)
{
    // At 8,000 bytes a second, a 5 ms step plays 40 bytes.
    return (uint64_t)clock.rate * dsp_card_step_max_ms / 1000;
}

void dsp_card_close(dsp_card &card)
{
    if (card.fd >= 0)
        close(card.fd);
    card.fd = -1;
    unlink(card.path.c_str());
    rmdir(card.dir.c_str());
    unsetenv(dsp_fifo_var);
}

std::string dsp_machine_load()
{
    double load = 0;
    getloadavg(&load, 1);
    char line[80];
    std::snprintf(line, sizeof line, "load average %.1f on %ld cores", load, sysconf(_SC_NPROCESSORS_ONLN));
    return line;
}
