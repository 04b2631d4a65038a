// One music tick of each sound device over the whole song, as the signal handlers run it:
// without a device the timer's player tick; with /dev/dsp the player tick and its mixing.
#include "music/music.h"
#include "music/pt.h"
#include "sound/sd.h"
#include "tools/showcost/sc.h"

namespace {

struct sc_device {
    const char *name;
    int32_t device;
    int32_t rate;
};

const sc_device sc_devices[] = {
    {"none (timer tick: player only)", 0, 0},
    {"/dev/dsp 8-bit mono, 21,700 Hz", 1, 21700},
    {"/dev/dsp 16-bit stereo, 32,000 Hz", 2, 32000},
};

}

std::vector<sc_device_cost> sc_music_costs(const std::vector<uint8_t> &module)
{
    std::vector<sc_device_cost> r;
    for (const sc_device &d : sc_devices) {
        // The loader converts the module in place: each device gets a fresh copy.
        std::vector<uint8_t> copy = module;
        sd_nosound_init(0, 0, 0);
        if (d.rate)
            sd_mixer_init(d.rate);
        sd_ops.set_master_volume(64);
        music_device = d.device;
        music_load(asset_mut{copy.data(), (uint32_t)copy.size()});
        std::vector<uint64_t> ns;
        // Until the song freezes on its last row (speed 0) or its order wraps.
        for (int32_t last_order = pt_order_index; pt_order_index >= last_order;) {
            last_order = pt_order_index;
            uint64_t t = show_thread_ns();
            if (d.device == 0)
                music_timer_tick();
            else
                music_play_tick(music_pipe_buffer, d.device);
            ns.push_back(show_thread_ns() - t);
            if (pt_speed == 0)
                break;
        }
        r.push_back(sc_device_cost{d.name, sc_summarise(ns)});
    }
    music_device = 0;
    return r;
}
