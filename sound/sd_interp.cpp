// The interpolating mixers: linear interpolation between two sample bytes, 6-bit weights.
#include "sound/sd.h"

// Last byte an interpolating read may touch, plus one: the loop end for a loop inside the
// sample, else the length. Reads past it use the last byte again, so no byte outside the sample
// is read at the end of the data or of the loop.
static uint32_t sd_interp_limit(const sd_channel *ch)
{
    if (ch->looped && ch->loop_end != 0 && ch->loop_end < ch->length)
        return ch->loop_end;
    return ch->length;
}

// Advances the channel by one output. Returns 0 when a one-shot sample has ended: the channel
// then stands at position 0 with step, fraction and volume 0, as after the table-driven loops.
static int32_t sd_interp_advance(sd_channel *ch)
{
    sd_step_add(ch->position, ch->position_frac, ch->step, ch->step_frac);
    if (ch->looped) {
        // Strictly beyond the loop end, and back to one byte past the loop start.
        if (ch->position > ch->loop_end)
            ch->position = ch->loop_start + 1;
        return 1;
    }
    if (ch->position < ch->length)
        return 1;
    ch->position = 0;
    ch->position_frac = 0;
    ch->step = 0;
    ch->step_frac = 0;
    ch->volume = 0;
    return 0;
}

// The weighted pair at the channel's position: w is the fraction's top 6 bits (0 to 63); each
// product is shifted on its own (arithmetic shift).
static int32_t sd_interp_sample(const sd_channel *ch, int32_t gain)
{
    uint32_t last = sd_interp_limit(ch) - 1;
    int32_t a = ch->data[ch->position < last ? ch->position : last];
    int32_t b = ch->data[ch->position + 1 < last ? ch->position + 1 : last];
    int32_t w = int32_t(ch->position_frac >> 26);
    return ((b * gain * w) >> 6) + ((a * gain * (63 - w)) >> 6);
}

void sd_mix_mono_interp(sd_channel *channel, int32_t *acc, int32_t n, uint32_t gain)
{
    if (channel->length == 0)
        return;
    for (int32_t i = 0; i < n && sd_interp_advance(channel); i++)
        acc[i] += sd_interp_sample(channel, int32_t(gain));
}

void sd_mix_stereo_interp(sd_channel *channel, int32_t *acc, int32_t n, uint32_t left_gain, uint32_t right_gain)
{
    if (channel->length == 0)
        return;
    for (int32_t i = 0; i < n && sd_interp_advance(channel); i++) {
        acc[2 * i] += sd_interp_sample(channel, int32_t(left_gain));
        acc[2 * i + 1] += sd_interp_sample(channel, int32_t(right_gain));
    }
}
