// The /dev/dsp driver for signed 16-bit little-endian stereo at 32,000 Hz.
#include <sys/soundcard.h>
#include <unistd.h>

#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

constexpr int32_t sd_dsp16_rate = 32000;
const sd_dsp_setup sd_dsp16_setup = {AFMT_S16_LE, 1, sd_dsp16_rate};

int32_t sd_dsp16_open()
{
    if (!sd_dsp_open_device())
        return 0;
    // At most 2 fragments of 2^13 bytes: 128 ms of sound ahead of the song.
    sd_dsp_ioctl(SNDCTL_DSP_SETFRAGMENT, 0x2000D);
    sd_dsp_setup granted;
    granted.format = sd_dsp_ask(SNDCTL_DSP_SETFMT, AFMT_S16_LE);
    granted.stereo = sd_dsp_ask(SNDCTL_DSP_STEREO, 1);
    granted.rate = sd_dsp_ask(SNDCTL_DSP_SPEED, sd_dsp16_rate);
    return sd_dsp_accept(sd_dsp16_setup, granted, sd_dsp8_setup, "16-bit", '1');
}

void sd_dsp16_mixer_init()
{
    sd_mixer_init(sd_dsp_rate);
}

void sd_dsp16_spare() {}
void sd_dsp16_start() {}
void sd_dsp16_stop() {}
void sd_dsp16_nop() {}

void sd_dsp16_close()
{
    close(sd_dsp_fd);
}

int32_t sd_dsp16_detect()
{
    return 1;
}

// The name and failure text speak of /dev/dspW although the device opened is /dev/dsp: both
// are kept as the driver has always reported them.
static const sd_driver sd_dsp16_driver = {
    sd_dsp16_mixer_init, sd_dsp16_spare, sd_dsp16_start, sd_dsp16_stop, sd_dsp16_close, "/dev/dspW 16-bit stereo",
};

int32_t sd_dsp16_init(int32_t, int32_t, int32_t)
{
    if (!sd_dsp16_open()) {
        sd_error_text = "sd_dsp16_init: Cannot find /dev/dspW!";
        return 0;
    }
    sd_driver_install(&sd_dsp16_driver);
    return 1;
}
