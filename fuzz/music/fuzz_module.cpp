// Fuzz target: the module loader, then the player and the mixer for a bounded number of
// ticks, mixed alternately as the 16-bit stereo and the 8-bit mono device would take them.
// A few hundred ticks reach every row and effect that a short module holds, and a module that
// jumps or breaks (Bxx, Dxx, E6x) moves through its patterns within them.
#include <cstdlib>
#include <cstring>

#include "music/music.h"
#include "music/pt.h"
#include "sound/sd.h"

constexpr int fuzz_module_ticks = 192;
// Frames a tick: a small share of a real tick keeps the runs fast; every 32nd tick is mixed at
// its full size, so sample ends and loops are passed at the real rate too.
constexpr int32_t fuzz_module_frames = 16;

// The silent driver's operations and the mixer at the 16-bit device's rate, with the master
// volume that the sound-device menu sets.
static bool fuzz_module_setup()
{
    sd_nosound_init(0, 0, 0);
    sd_mixer_init(32000);
    sd_ops.set_master_volume(64);
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = fuzz_module_setup();
    (void)ready;
    // Samples and channels as at the program's start for every input: none still points into
    // the last module.
    for (sd_sample &s : sd_samples)
        s = sd_sample{};
    for (int c = 0; c < sd_max_channels; c++)
        sd_requested[c] = sd_mixing[c] = sd_channel{};
    // The loader converts the patterns in place: an exact-size copy of its own.
    uint8_t *module = (uint8_t *)std::malloc(size ? size : 1);
    if (size)
        std::memcpy(module, data, size);
    if (music_load(asset_mut{module, (uint32_t)size})) {
        for (int t = 0; t < fuzz_module_ticks; t++) {
            int32_t device = 1 + (t & 1);
            if (t % 32 == 31) {
                music_play_tick(music_pipe_buffer, device);
                continue;
            }
            pt_tick();
            if (device == 2)
                sd_mix_tick_stereo(music_pipe_buffer, fuzz_module_frames, 1);
            else
                sd_mix_tick_mono(music_pipe_buffer, fuzz_module_frames, 0);
        }
    }
    std::free(module);
    return 0;
}
