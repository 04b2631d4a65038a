// One channel into the accumulator: the choice between the loops and the one-shot clean-up.
#include "sound/sd_mix_channel.h"

// A one-shot loop leaves position and fraction at 0 once the sample has ended; the channel is
// then silenced so that it stays still until a new period or position arrives.
static void sd_oneshot_cleanup(sd_channel *ch)
{
    if (ch->position == 0 && ch->position_frac == 0) {
        ch->step = 0;
        ch->step_frac = 0;
        ch->volume = 0;
    }
}

static void sd_mix_mono_oneshot(sd_channel *ch, int32_t *acc, int32_t n, uint32_t gain)
{
    sd_mixloop_mono_oneshot(ch->position, ch->position_frac, ch->step, ch->step_frac, ch->length, ch->volume,
                            gain, acc, n, ch->data);
    sd_oneshot_cleanup(ch);
}

static void sd_mix_mono_looped(sd_channel *ch, int32_t *acc, int32_t n, uint32_t gain)
{
    sd_mixloop_mono_looped(ch->position, ch->position_frac, ch->step, ch->step_frac, ch->loop_end,
                           ch->loop_start, gain, acc, n, ch->data);
}

static void sd_mix_stereo_oneshot(sd_channel *ch, int32_t *acc, int32_t n, uint32_t left_gain, uint32_t right_gain)
{
    sd_mixloop_stereo_oneshot(ch->position, ch->position_frac, ch->step, ch->step_frac, ch->length, ch->volume,
                              left_gain, acc, n, ch->data, right_gain);
    sd_oneshot_cleanup(ch);
}

static void sd_mix_stereo_looped(sd_channel *ch, int32_t *acc, int32_t n, uint32_t left_gain, uint32_t right_gain)
{
    sd_mixloop_stereo_looped(ch->position, ch->position_frac, ch->step, ch->step_frac, ch->loop_end,
                             ch->loop_start, left_gain, acc, n, ch->data, right_gain);
}

const sd_mono_mixer sd_mono_mixers[sd_mixer_kinds] = {
    sd_mix_mono_oneshot, // 0: looped flag 0
    sd_mix_mono_looped,  // 1: looped flag set
    sd_mix_mono_interp,  // 2: sd_interpolate set
};

const sd_stereo_mixer sd_stereo_mixers[sd_mixer_kinds] = {
    sd_mix_stereo_oneshot, // 0: looped flag 0
    sd_mix_stereo_looped,  // 1: looped flag set
    sd_mix_stereo_interp,  // 2: sd_interpolate set
};

int32_t sd_mixer_index(const sd_channel *channel)
{
    if (sd_interpolate)
        return 2;
    return channel->looped ? 1 : 0;
}

void sd_mix_mono_channel(sd_channel *channel, int32_t *acc, int32_t n, uint32_t gain)
{
    sd_mono_mixers[channel->looped ? 1 : 0](channel, acc, n, gain);
}

void sd_mix_stereo_channel(sd_channel *channel, int32_t *acc, int32_t n, uint32_t left_gain, uint32_t right_gain)
{
    sd_stereo_mixers[channel->looped ? 1 : 0](channel, acc, n, left_gain, right_gain);
}
