// The operation table, the sample and channel records, and the install of the common operations.
#include "sound/sd.h"

sd_op_table sd_ops;
sd_sample sd_samples[sd_max_samples];
sd_channel sd_requested[sd_max_channels];
sd_channel sd_mixing[sd_max_channels];
int32_t sd_selected_channel = 0;
sd_channel *sd_selected = nullptr;
int32_t sd_mixer_rate = 44100;
int32_t sd_master_volume = 63;
int32_t sd_channel_count = 4;

void sd_install_common_ops()
{
    sd_ops.set_sample = sd_set_sample;
    sd_ops.set_period = sd_set_period;
    sd_ops.set_channel_count = sd_set_channel_count;
    sd_ops.set_offset = sd_set_offset;
    sd_ops.select_channel = sd_select_channel;
    sd_ops.set_panning = sd_set_panning;
    sd_ops.play_sample = sd_play_sample;
    sd_ops.set_master_volume = sd_set_master_volume;
    sd_ops.set_volume = sd_set_volume;
}
