// Sound system: the operation table the player calls, the channel records, the tick mixer and the drivers.
#pragma once
#include <cstdint>

constexpr int32_t sd_max_channels = 32;
constexpr int32_t sd_max_samples = 32;
// One tick of at most 10,240 stereo frames, left and right interleaved.
constexpr int32_t sd_accumulator_size = 20480;
// The tracker's clock: a sample played at period p sounds at sd_tracker_clock / p Hz.
constexpr int32_t sd_tracker_clock = 3546836;
constexpr int32_t sd_master_volume_max = 252;

// The fourteen operations, slot order fixed. Nine are common to every driver
// (sd_install_common_ops); init, spare, start, stop and close belong to the driver.
struct sd_op_table {
    int32_t (*set_sample)(int32_t index, const int8_t *data, uint32_t length, uint32_t loop_start,
                          uint32_t loop_end, int32_t looped);
    void (*stop)();
    void (*spare)();
    void (*set_period)(int32_t period);
    void (*set_channel_count)(int32_t count);
    void (*close)();
    void (*set_offset)(uint32_t position);
    void (*select_channel)(int32_t channel);
    void (*set_panning)(int32_t panning);
    void (*init)();
    void (*play_sample)(int32_t index);
    void (*start)();
    void (*set_master_volume)(int32_t volume);
    void (*set_volume)(int32_t volume);
};

// A registered sample: signed 8-bit PCM; the loop end is exclusive.
struct sd_sample {
    const int8_t *data;
    uint32_t length;
    uint32_t loop_start;
    uint32_t loop_end;
    int32_t looped;
    int32_t unused;
};

// One channel. Position and step are 32.32 fixed point in bytes: the fractions are
// units of 2^-32 byte (the step fraction's low 8 bits are always 0).
struct sd_channel {
    const int8_t *data;
    int32_t sample_index;
    int32_t volume;
    uint32_t position_frac;
    uint32_t position;
    uint32_t step_frac;
    uint32_t step;
    uint32_t loop_start;
    uint32_t loop_end;
    int32_t looped;
    uint32_t length;
    int32_t panning;
    int32_t spare;
    int32_t step_changed;
    int32_t position_changed;
};

extern sd_op_table sd_ops;
extern sd_sample sd_samples[sd_max_samples];
// What the operations request, and what the tick mixer commits from them and plays.
extern sd_channel sd_requested[sd_max_channels];
extern sd_channel sd_mixing[sd_max_channels];
extern int32_t sd_selected_channel;
extern sd_channel *sd_selected;
extern int32_t sd_mixer_rate;
extern int32_t sd_master_volume;
extern int32_t sd_channel_count;

// Common operations (sd_op_table slots of the same names).
void sd_install_common_ops();
int32_t sd_set_sample(int32_t index, const int8_t *data, uint32_t length, uint32_t loop_start,
                      uint32_t loop_end, int32_t looped);
void sd_select_channel(int32_t channel);
void sd_play_sample(int32_t index);
void sd_set_period(int32_t period);
void sd_set_volume(int32_t volume);
void sd_set_panning(int32_t panning);
void sd_set_offset(uint32_t position);
void sd_set_master_volume(int32_t volume);
void sd_set_channel_count(int32_t count);
void sd_channel_reset(sd_channel *channel);
void sd_channel_clear(sd_channel *channel);

// Tick mixer.
extern int32_t sd_volume_table[256 * 256];
extern int32_t sd_accumulator[sd_accumulator_size];
extern int32_t sd_interpolate;

void sd_mixer_init(int32_t rate);
// n stereo frames into out: signed 16-bit little-endian (4n bytes) or unsigned 8-bit (2n bytes).
void sd_mix_tick_stereo(void *out, int32_t n, int32_t sixteen_bit);
// n mono samples into out: signed 16-bit little-endian (2n bytes) or unsigned 8-bit (n bytes).
void sd_mix_tick_mono(void *out, int32_t n, int32_t sixteen_bit);
void sd_channel_commit(sd_channel *mixing, sd_channel *requested);
void sd_convert_s16_stereo(const int32_t *accumulator, void *out, int32_t n);
void sd_convert_s16_mono(const int32_t *accumulator, void *out, int32_t n);
void sd_convert_u8_stereo(const int32_t *accumulator, void *out, int32_t n);
void sd_convert_u8_mono(const int32_t *accumulator, void *out, int32_t n);

// Mixing loops: one channel, n outputs (n >= 1), added into the accumulator.
void sd_mixloop_mono_looped(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                            uint32_t loop_end, uint32_t loop_start, uint32_t gain, int32_t *acc, int32_t n,
                            const int8_t *data);
void sd_mixloop_mono_oneshot(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                             uint32_t length, int32_t &volume, uint32_t gain, int32_t *acc, int32_t n,
                             const int8_t *data);
void sd_mixloop_stereo_looped(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                              uint32_t loop_end, uint32_t loop_start, uint32_t left_gain, int32_t *acc,
                              int32_t n, const int8_t *data, uint32_t right_gain);
void sd_mixloop_stereo_oneshot(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac,
                               uint32_t length, int32_t &volume, uint32_t left_gain, int32_t *acc, int32_t n,
                               const int8_t *data, uint32_t right_gain);
void sd_mix_mono_interp(sd_channel *channel, int32_t *acc, int32_t n, uint32_t gain);
void sd_mix_stereo_interp(sd_channel *channel, int32_t *acc, int32_t n, uint32_t left_gain, uint32_t right_gain);
void sd_mix_mono_channel(sd_channel *channel, int32_t *acc, int32_t n, uint32_t gain);
void sd_mix_stereo_channel(sd_channel *channel, int32_t *acc, int32_t n, uint32_t left_gain, uint32_t right_gain);
void sd_step_add(uint32_t &position, uint32_t &position_frac, uint32_t step, uint32_t step_frac);

// Drivers. Each install takes three arguments it does not use and returns 1, or 0 when the
// device cannot be opened or set up (sd_error_text then holds why and sd_ops is left as it was).
extern int32_t sd_dsp_fd;
// The rate the open /dev/dsp plays at: the driver's own (21,700 or 32,000), or another one
// that the device granted instead; the mixer, the ticks' lengths and the sound process's
// pacing all follow it. The rates the tick buffers hold: at 96,000 Hz and the lowest tempo a
// stereo tick is 32,000 bytes of the 40,000-byte pipe buffer and 16,000 accumulator words.
extern int32_t sd_dsp_rate;
constexpr int32_t sd_dsp_rate_min = 8000;
constexpr int32_t sd_dsp_rate_max = 96000;
// errno of the last failed open of /dev/dsp; 0 while none has failed.
extern int32_t sd_dsp_open_errno;
// Why the opened /dev/dsp cannot be played (what it granted against what the driver needs),
// without "vorta: " and line feed; empty when the last install did not refuse its device.
constexpr int32_t sd_dsp_refusal_size = 320;
extern char sd_dsp_refusal[sd_dsp_refusal_size];
extern const char *sd_driver_name;
extern const char *sd_error_text;

int32_t sd_dsp8_init(int32_t a, int32_t b, int32_t c);
int32_t sd_dsp16_init(int32_t a, int32_t b, int32_t c);
int32_t sd_nosound_init(int32_t a, int32_t b, int32_t c);
