// The per-channel mixers that the tick mixers choose from, one table for mono and one for stereo.
#pragma once
#include "sound/sd.h"

using sd_mono_mixer = void (*)(sd_channel *channel, int32_t *acc, int32_t n, uint32_t gain);
using sd_stereo_mixer = void (*)(sd_channel *channel, int32_t *acc, int32_t n, uint32_t left_gain,
                                 uint32_t right_gain);

// Indexed by sd_mixer_index: 0 one-shot table loop, 1 looped table loop, 2 interpolating mixer.
constexpr int32_t sd_mixer_kinds = 3;
extern const sd_mono_mixer sd_mono_mixers[sd_mixer_kinds];
extern const sd_stereo_mixer sd_stereo_mixers[sd_mixer_kinds];

int32_t sd_mixer_index(const sd_channel *channel);
