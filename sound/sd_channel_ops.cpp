// The common channel and volume operations: they write the requested channels only.
#include <cmath>

#include "sound/sd.h"

int32_t sd_set_sample(int32_t index, const int8_t *data, uint32_t length, uint32_t loop_start,
                      uint32_t loop_end, int32_t looped)
{
    sd_sample &s = sd_samples[index];
    s.data = data;
    s.length = length;
    s.loop_start = loop_start;
    s.loop_end = loop_end;
    s.looped = looped;
    return 1;
}

void sd_select_channel(int32_t channel)
{
    sd_selected_channel = channel;
    sd_selected = &sd_requested[channel];
}

// The position stays: without a set_offset the channel plays on from its old place in the new data.
void sd_play_sample(int32_t index)
{
    const sd_sample &s = sd_samples[index];
    sd_selected->sample_index = index;
    sd_selected->data = s.data;
    sd_selected->loop_start = s.loop_start;
    sd_selected->loop_end = s.loop_end;
    sd_selected->looped = s.looped;
    sd_selected->length = s.length;
}

// step = clock / period / rate in whole bytes; the fraction keeps 24 bits, stored in the top 24
// bits of the 32-bit fraction word. A period of 0 or below leaves the step as it was (it would
// divide by zero or play backwards).
void sd_set_period(int32_t period)
{
    if (period <= 0)
        return;
    double whole;
    double frac = std::modf(double(sd_tracker_clock) / (double(sd_mixer_rate) * period), &whole);
    sd_selected->step = uint32_t(sd_tracker_clock / period / sd_mixer_rate);
    sd_selected->step_frac = uint32_t(int32_t(frac * 16777216.0)) << 8;
    sd_selected->step_changed = 1;
}

void sd_set_volume(int32_t volume)
{
    sd_selected->volume = volume;
}

void sd_set_panning(int32_t panning)
{
    sd_selected->panning = panning;
}

// An offset past the loop end turns the loop off until the next play_sample; an offset at or
// beyond the length is ignored.
void sd_set_offset(uint32_t position)
{
    if (position > sd_selected->loop_end)
        sd_selected->looped = 0;
    if (position < sd_selected->length) {
        sd_selected->position = position;
        sd_selected->position_frac = 0;
        sd_selected->position_changed = 1;
    }
}

void sd_set_master_volume(int32_t volume)
{
    sd_master_volume = volume > sd_master_volume_max ? sd_master_volume_max : volume;
}

void sd_set_channel_count(int32_t count)
{
    sd_channel_count = count;
}

void sd_channel_reset(sd_channel *channel)
{
    uint32_t length = channel->length;
    *channel = sd_channel{};
    channel->length = length;
    channel->panning = 127;
    channel->step_changed = 1;
    channel->position_changed = 1;
}

void sd_channel_clear(sd_channel *channel)
{
    channel->data = nullptr;
    channel->volume = 0;
    channel->position_frac = 0;
    channel->position = 0;
}
