// The sound process's loop, written once against a small set of device calls: the sound process
// gives it the system's calls (music_sound.cpp), the tests give it modelled devices on a clock
// of their own, so both run the same loop and the same pacing decisions.
#pragma once
#include <cstdint>

#include "music/music_pace.h"

struct music_sound_io {
    void *ctx;
    int64_t (*clock_ns)(void *ctx);
    // What the device says it holds (a pipe: the kernel's count); -1 when it gives no answer.
    int64_t (*ask)(void *ctx);
    // True when the device's other end is gone: a write would fail and say why.
    bool (*gone)(void *ctx);
    // What the driver was granted; {0, 0} when the device does not say.
    music_pace_grant (*grant)(void *ctx);
    void (*sleep_until)(void *ctx, int64_t wake_ns);
    // Asks the demo for the next tick and receives it; false when the sound is to end.
    bool (*request)(void *ctx, const uint8_t **data, uint32_t *length);
    // Writes some of the bytes, blocking while the device takes none: how many it took, or 0
    // or less when the loop is to end.
    int64_t (*write)(void *ctx, const uint8_t *data, uint32_t length);
};

// Asks for a tick, writes it, waits as the pacing says; returns when request or write says so.
// rate is the bytes a second the device plays (0: not paced); fifo, that it is a pipe or FIFO.
void music_sound_loop(const music_sound_io &io, uint64_t rate, bool fifo);
