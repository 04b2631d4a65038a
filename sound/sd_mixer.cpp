// The tick mixer: commits the requested channels, mixes them and converts one tick for the device.
#include <cstring>

#include "sound/sd_mix_channel.h"

int32_t sd_volume_table[256 * 256];
int32_t sd_accumulator[sd_accumulator_size];
int32_t sd_interpolate = 0;

void sd_mixer_init(int32_t rate)
{
    sd_mixer_rate = rate;
    for (int32_t c = 0; c < sd_max_channels; c++) {
        sd_channel_reset(&sd_requested[c]);
        sd_channel_reset(&sd_mixing[c]);
    }
    for (sd_sample &s : sd_samples) {
        s.data = nullptr;
        s.loop_start = 0;
        s.loop_end = 0;
        s.looped = 0;
    }
    // Entry v * 256 + s is gain v times the sample byte s read as signed.
    for (int32_t v = 0; v < 256; v++)
        for (int32_t s = 0; s < 256; s++)
            sd_volume_table[v * 256 + s] = v * (s < 128 ? s : s - 256);
}

// Position and step follow the request only when an operation set them since the last tick;
// everything else (volume, panning, data, loop, length) follows at once.
void sd_channel_commit(sd_channel *mixing, sd_channel *requested)
{
    uint32_t position = mixing->position, position_frac = mixing->position_frac;
    uint32_t step = mixing->step, step_frac = mixing->step_frac;
    *mixing = *requested;
    if (requested->position_changed) {
        requested->position_changed = 0;
    } else {
        mixing->position = position;
        mixing->position_frac = position_frac;
    }
    if (requested->step_changed) {
        requested->step_changed = 0;
    } else {
        mixing->step = step;
        mixing->step_frac = step_frac;
    }
}

// The loops read only a gain's low 8 bits, so a gain of 256 or more (master volumes above 126)
// would wrap and turn a loud channel almost silent: gains are held at 255 instead.
static uint32_t sd_gain_clamp(uint32_t gain)
{
    return gain > 255 ? 255 : gain;
}

static void sd_commit_all()
{
    for (int32_t c = 0; c < sd_channel_count; c++)
        sd_channel_commit(&sd_mixing[c], &sd_requested[c]);
}

static int32_t sd_channel_silent(const sd_channel *ch)
{
    return ch->length == 0 || ch->volume == 0;
}

void sd_mix_tick_stereo(void *out, int32_t n, int32_t sixteen_bit)
{
    sd_commit_all();
    std::memset(sd_accumulator, 0, sizeof(int32_t) * 2 * size_t(n));
    uint32_t m = uint32_t(sd_master_volume);
    for (int32_t c = 0; c < sd_channel_count; c++) {
        sd_channel *ch = &sd_mixing[c];
        uint32_t pan = uint32_t(ch->panning), vol = uint32_t(ch->volume);
        uint32_t left = sd_gain_clamp((255 - pan) * vol * m / 8064);
        uint32_t right = sd_gain_clamp(pan * vol * m / 8064);
        if (sd_channel_silent(ch))
            continue;
        sd_stereo_mixers[sd_mixer_index(ch)](ch, sd_accumulator, n, left, right);
    }
    if (sixteen_bit)
        sd_convert_s16_stereo(sd_accumulator, out, n);
    else
        sd_convert_u8_stereo(sd_accumulator, out, n);
}

void sd_mix_tick_mono(void *out, int32_t n, int32_t sixteen_bit)
{
    sd_commit_all();
    std::memset(sd_accumulator, 0, sizeof(int32_t) * size_t(n));
    uint32_t m = uint32_t(sd_master_volume);
    for (int32_t c = 0; c < sd_channel_count; c++) {
        sd_channel *ch = &sd_mixing[c];
        uint32_t gain = sd_gain_clamp(m * 255 * uint32_t(ch->volume) / 8064);
        if (sd_channel_silent(ch))
            continue;
        sd_mono_mixers[sd_mixer_index(ch)](ch, sd_accumulator, n, gain);
    }
    if (sixteen_bit)
        sd_convert_s16_mono(sd_accumulator, out, n);
    else
        sd_convert_u8_mono(sd_accumulator, out, n);
}
