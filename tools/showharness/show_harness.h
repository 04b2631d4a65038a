// Runs the whole show synchronously, tick by tick, without signals or a screen, and hands
// every frame given to the display to a callback. Test and tool code, not part of the demo.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct show_frame {
    uint32_t index;          // 0 for the first frame shown
    uint32_t tick;           // the tick count when it was shown
    int32_t position;        // the song position then
    const uint32_t *pixels;  // 320x240 frame32, valid during the callback only
};

struct show_result {
    int32_t status;          // the exit status the program would end with
    std::string output;      // what it printed on standard output
    uint32_t frames;
    uint32_t ticks;
};

// Esc is reported at the first poll at or after tick `esc_tick` (0: never).
show_result show_run(const std::function<void(const show_frame &)> &on_frame, uint32_t esc_tick = 0);
