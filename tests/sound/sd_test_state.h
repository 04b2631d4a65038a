// Puts the sound system's module state back to start-up values between tests.
#pragma once
#include "sound/sd.h"

inline void sd_test_reset(int32_t rate)
{
    for (sd_channel &c : sd_requested)
        c = sd_channel{};
    for (sd_channel &c : sd_mixing)
        c = sd_channel{};
    for (sd_sample &s : sd_samples)
        s = sd_sample{};
    sd_master_volume = 63;
    sd_channel_count = 4;
    sd_interpolate = 0;
    sd_mixer_init(rate);
}
