// The table-driven mixing loops: one channel resampled by 32.32 stepping into the accumulator.
#include "sound/sd.h"

// The 32.32 position and step packed into one 64-bit word: integer bytes in the high half,
// 2^-32 byte units in the low half, so one addition carries the fraction into the position.
static uint64_t sd_fix(uint32_t whole, uint32_t frac)
{
    return uint64_t(whole) << 32 | frac;
}

// The volume table row of a gain. Only the gain's low 8 bits count.
static const int32_t *sd_gain_row(uint32_t gain)
{
    return sd_volume_table + (gain & 255) * 256;
}

void sd_step_add(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac)
{
    uint64_t p = sd_fix(position, position_frac) + sd_fix(step, step_frac);
    position = uint32_t(p >> 32);
    position_frac = uint32_t(p);
}

// Each output advances first and then reads, so the byte at the starting position is not mixed.
// At the loop end the position jumps to the loop start and the overshoot is dropped (the
// fraction stays): deliberate, so a wrapped loop always restarts on its first byte.
void sd_mixloop_mono_looped(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                            uint32_t loop_end, uint32_t loop_start, uint32_t gain, int32_t *acc, int32_t n,
                            const int8_t *data)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(data);
    const int32_t *row = sd_gain_row(gain);
    uint64_t pos = sd_fix(position, position_frac), inc = sd_fix(step, step_frac);
    for (int32_t i = 0; i < n; i++) {
        pos += inc;
        if (pos >> 32 >= loop_end)
            pos = sd_fix(loop_start, uint32_t(pos));
        acc[i] += row[bytes[pos >> 32]];
    }
    position = uint32_t(pos >> 32);
    position_frac = uint32_t(pos);
}

// At the length the sample has ended: position and fraction come back as 0 and the rest of the
// call adds nothing. The volume is the channel's; the tick mixer, not the loop, silences it.
void sd_mixloop_mono_oneshot(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                             uint32_t length, int32_t &, uint32_t gain, int32_t *acc, int32_t n,
                             const int8_t *data)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(data);
    const int32_t *row = sd_gain_row(gain);
    uint64_t pos = sd_fix(position, position_frac), inc = sd_fix(step, step_frac);
    for (int32_t i = 0; i < n; i++) {
        pos += inc;
        if (pos >> 32 >= length) {
            pos = 0;
            break;
        }
        acc[i] += row[bytes[pos >> 32]];
    }
    position = uint32_t(pos >> 32);
    position_frac = uint32_t(pos);
}

void sd_mixloop_stereo_looped(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                              uint32_t loop_end, uint32_t loop_start, uint32_t left_gain, int32_t *acc,
                              int32_t n, const int8_t *data, uint32_t right_gain)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(data);
    const int32_t *left = sd_gain_row(left_gain), *right = sd_gain_row(right_gain);
    uint64_t pos = sd_fix(position, position_frac), inc = sd_fix(step, step_frac);
    for (int32_t i = 0; i < n; i++) {
        pos += inc;
        if (pos >> 32 >= loop_end)
            pos = sd_fix(loop_start, uint32_t(pos));
        uint8_t s = bytes[pos >> 32];
        acc[2 * i] += left[s];
        acc[2 * i + 1] += right[s];
    }
    position = uint32_t(pos >> 32);
    position_frac = uint32_t(pos);
}

void sd_mixloop_stereo_oneshot(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                               uint32_t length, int32_t &, uint32_t left_gain, int32_t *acc, int32_t n,
                               const int8_t *data, uint32_t right_gain)
{
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(data);
    const int32_t *left = sd_gain_row(left_gain), *right = sd_gain_row(right_gain);
    uint64_t pos = sd_fix(position, position_frac), inc = sd_fix(step, step_frac);
    for (int32_t i = 0; i < n; i++) {
        pos += inc;
        if (pos >> 32 >= length) {
            pos = 0;
            break;
        }
        uint8_t s = bytes[pos >> 32];
        acc[2 * i] += left[s];
        acc[2 * i + 1] += right[s];
    }
    position = uint32_t(pos >> 32);
    position_frac = uint32_t(pos);
}
