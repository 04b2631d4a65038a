// The cost of the show: CPU time of every part's frames and set-ups, of the display conversion
// of each console mode and of one music tick of each sound device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/showharness/show_harness.h"

// Nearest-rank statistics of a list of times, in milliseconds.
struct sc_summary {
    uint32_t count;
    double median_ms;
    double p99_ms;
    double worst_ms;
};
sc_summary sc_summarise(std::vector<uint64_t> ns);

// One run of the whole show through the harness.
struct sc_show {
    std::vector<uint64_t> frames[show_part_count];  // CPU ns of each pass of the part's loop
    uint64_t setup_ns[show_part_count];             // the set-up calls before the part's loop
    uint32_t first_tick[show_part_count];           // the tick when the part's loop began
    uint64_t startup_ns;                            // start-up, before the start wait
    std::vector<std::vector<uint32_t>> samples;     // a few frames shown, for the display costs
    int32_t status;
    uint32_t ticks;
};
sc_show sc_run_show();

// Every console mode's blitter over the sample frames, several passes.
struct sc_mode_cost {
    const char *name;
    sc_summary cost;
};
std::vector<sc_mode_cost> sc_display_costs(const std::vector<std::vector<uint32_t>> &frames);

// One music tick of each device, over the whole song: the timer's player tick without a
// device, the player tick with its mixing for the two /dev/dsp devices.
struct sc_device_cost {
    const char *name;
    sc_summary cost;
};
std::vector<sc_device_cost> sc_music_costs(const std::vector<uint8_t> &module);
