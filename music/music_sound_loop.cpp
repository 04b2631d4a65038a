// The sound process's loop: wait as the pacing says, ask the demo for a tick, write it.
#include "music/music_sound_loop.h"

// Before each request the device is asked what it holds, and the process sleeps while the
// pacing takes it to hold more than the lead limit, asking again after every sleep.
static void music_sound_wait(const music_sound_io &io, music_pace &pace)
{
    for (;;) {
        int64_t now = io.clock_ns(io.ctx);
        int64_t answer = music_pace_asks(pace) ? io.ask(io.ctx) : -1;
        int64_t sleep_ns = music_pace_wait_ns(pace, now, answer, io.gone(io.ctx));
        if (sleep_ns == 0)
            return;
        io.sleep_until(io.ctx, now + sleep_ns);
    }
}

void music_sound_loop(const music_sound_io &io, uint64_t rate, bool fifo)
{
    music_pace pace = music_pace_new(rate, fifo, io.grant(io.ctx));
    for (;;) {
        music_sound_wait(io, pace);
        const uint8_t *data = nullptr;
        uint32_t length = 0;
        if (!io.request(io.ctx, &data, &length))
            return;
        int64_t began = io.clock_ns(io.ctx);
        for (uint32_t done = 0; done < length;) {
            int64_t n = io.write(io.ctx, data + done, length - done);
            if (n <= 0)
                return;
            done += (uint32_t)n;
        }
        music_pace_wrote(pace, began, io.clock_ns(io.ctx), length);
    }
}
