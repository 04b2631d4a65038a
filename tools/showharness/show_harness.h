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
    bool stopped;            // show_stop ended the run: the figures are those until then
};

// Esc is reported at the first poll at or after tick `esc_tick` (0: never).
show_result show_run(const std::function<void(const show_frame &)> &on_frame, uint32_t esc_tick = 0);

// Ends the run from within the frame callback: show_run returns at once, with `stopped` set.
// The demo is left in the middle of its show, to be ended by the program rather than run again.
[[noreturn]] void show_stop();

// The timeline's part hook (null in the demo): part 0 is the start wait, 1 to 21 parts A to
// U, 22 the still picture, 23 the closing wipe, 24 the results; event 0 comes before a part's
// set-up calls, event 1 when they are done and its loop begins.
extern void (*demo_part_hook)(int32_t part, int32_t event);
constexpr int32_t show_part_count = 24;          // the parts that run a loop: 0 to 23
// "start wait", "A" to "U", "still", "closing wipe".
const char *show_part_name(int32_t part);

// Called at every Esc poll, that is once at the end of every pass of every loop of the
// timeline, before the harness lets a tick pass. Null: none.
extern void (*show_on_poll)();

// When set, the harness times its own stand-ins (the clock ticks of its waits and polls, the
// frame callback) so that show_cpu_ns can leave them out.
extern bool show_timed;
// CPU time of this thread in nanoseconds, less what the harness spent in its stand-ins.
uint64_t show_cpu_ns();
// CPU time of this thread in nanoseconds.
uint64_t show_thread_ns();
