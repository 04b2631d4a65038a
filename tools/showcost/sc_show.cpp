// Times the whole show through the harness: each pass of each part's loop, from one Esc poll
// to the next, and each part's set-up calls, on this thread's CPU clock less the harness's own
// clock ticks and callbacks.
#include <cstring>

#include "music/music.h"
#include "tools/showcost/sc.h"

namespace {

sc_show *sc_out;
int32_t sc_part;             // the part whose loop is running; -1 during set-ups
uint64_t sc_mark;            // the end of the last pass, or the start of the set-up
uint64_t sc_run_start;

// Every 256th frame shown is kept for the display costs.
constexpr uint32_t sc_sample_every = 256;

void sc_part_mark(int32_t part, int32_t event)
{
    uint64_t now = show_cpu_ns();
    if (part == 0 && event == 0)
        sc_out->startup_ns = now - sc_run_start;
    if (part >= show_part_count)
        return;
    if (event == 0) {
        sc_part = -1;
        sc_mark = now;
        return;
    }
    sc_out->setup_ns[part] = now - sc_mark;
    sc_out->first_tick[part] = music_get_ticks();
    sc_part = part;
    sc_mark = show_cpu_ns();
}

void sc_poll()
{
    uint64_t now = show_cpu_ns();
    if (sc_part >= 0)
        sc_out->frames[sc_part].push_back(now - sc_mark);
    sc_mark = now;
}

}

sc_show sc_run_show()
{
    sc_show r{};
    sc_out = &r;
    sc_part = -1;
    demo_part_hook = sc_part_mark;
    show_on_poll = sc_poll;
    show_timed = true;
    sc_run_start = show_cpu_ns();
    show_result res = show_run([&](const show_frame &f) {
        if (f.index % sc_sample_every == sc_sample_every / 2)
            r.samples.emplace_back(f.pixels, f.pixels + 320 * 240);
    });
    show_timed = false;
    show_on_poll = nullptr;
    demo_part_hook = nullptr;
    r.status = res.status;
    r.ticks = res.ticks;
    return r;
}
