// The FIFO sound card of the device tests.
#include "tests/music/dsp_card.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/music/dsp_fifo.h"

int64_t dsp_now_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

bool dsp_card_open(dsp_card &card, int capacity)
{
    char dir[] = "/tmp/music_dsp_XXXXXX";
    if (!mkdtemp(dir))
        return false;
    card.dir = dir;
    card.path = card.dir + "/dsp";
    if (mkfifo(card.path.c_str(), 0600) != 0)
        return false;
    // Opened for reading first, so the demo's open for writing does not wait.
    card.fd = open(card.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (card.fd < 0 || fcntl(card.fd, F_SETPIPE_SZ, capacity) < capacity)
        return false;
    card.played = 0;
    card.start_ms = dsp_now_ms();
    setenv(dsp_fifo_var, card.path.c_str(), 1);
    return true;
}

void dsp_card_play(dsp_card &card, uint32_t bytes_per_second)
{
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

void dsp_card_close(dsp_card &card)
{
    if (card.fd >= 0)
        close(card.fd);
    card.fd = -1;
    unlink(card.path.c_str());
    rmdir(card.dir.c_str());
    unsetenv(dsp_fifo_var);
}
