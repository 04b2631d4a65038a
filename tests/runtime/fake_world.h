// A scripted world for the runtime: display, clock, music, pictures and effects that record
// every call, so the start-up and the timeline can be run and checked tick by tick.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct fake_world {
    // Clock: demo_wait_tick advances one tick; an Esc poll in a pass without a wait does too,
    // so the loops that never wait still see time pass.
    uint32_t ticks = 0;
    std::function<int32_t(uint32_t)> pos_at;     // song position after a tick
    std::function<bool(const fake_world &)> esc_now;
    bool waited = false;

    int32_t vid_init_result = 1;
    int32_t select_result = 1;
    int32_t open_result = 1;

    std::vector<std::string> log;
    bool log_esc_polls = false;
    std::vector<bool> shown_black;               // per vid_show: was the frame all zero

    int32_t pos() const { return pos_at ? pos_at(ticks) : -37; }
};

extern fake_world fw;

// Thrown by the test's demo_exit in place of ending the process.
struct fake_exit {
    int32_t status;
};

void fake_reset();
// Runs start-up and the timeline until the program would exit; returns the exit status and
// what was printed on standard output.
int32_t fake_run(std::string *out);
// A name for a buffer the fakes see: F1, F2, M, pic, pal, an effect's output, or "?".
std::string fake_name(const void *p);
