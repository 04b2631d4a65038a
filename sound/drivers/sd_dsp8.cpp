// The /dev/dsp driver for unsigned 8-bit mono at 21,700 Hz.
#include <sys/soundcard.h>
#include <unistd.h>

#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

constexpr int32_t sd_dsp8_rate = 21700;
const sd_dsp_setup sd_dsp8_setup = {AFMT_U8, 0, sd_dsp8_rate};

int32_t sd_dsp8_open()
{
    if (!sd_dsp_open_device())
        return 0;
    // At most 2 fragments of 2^11 bytes: about 189 ms of sound ahead of the song. The format
    // is left at the device's default, unsigned 8-bit, and only asked for at the end: a device
    // that passes a card's own formats through may have another default.
    sd_dsp_ioctl(SNDCTL_DSP_SETFRAGMENT, 0x2000B);
    sd_dsp_setup granted;
    granted.stereo = sd_dsp_ask(SNDCTL_DSP_STEREO, 0);
    granted.rate = sd_dsp_ask(SNDCTL_DSP_SPEED, sd_dsp8_rate);
    granted.format = sd_dsp_ask(SNDCTL_DSP_SETFMT, AFMT_QUERY);
    if (granted.format == AFMT_QUERY)
        granted.format = AFMT_U8;
    return sd_dsp_accept(sd_dsp8_setup, granted, sd_dsp16_setup, "8-bit", '2');
}

void sd_dsp8_mixer_init()
{
    sd_mixer_init(sd_dsp_rate);
}

void sd_dsp8_spare() {}
void sd_dsp8_start() {}
void sd_dsp8_stop() {}
void sd_dsp8_nop() {}

void sd_dsp8_close()
{
    close(sd_dsp_fd);
}

int32_t sd_dsp8_detect()
{
    return 1;
}

static const sd_driver sd_dsp8_driver = {
    sd_dsp8_mixer_init, sd_dsp8_spare, sd_dsp8_start, sd_dsp8_stop, sd_dsp8_close, "/dev/dsp 8-bit mono",
};

int32_t sd_dsp8_init(int32_t, int32_t, int32_t)
{
    if (!sd_dsp8_open()) {
        sd_error_text = "sd_dsp8_init: Cannot open /dev/dsp!";
        return 0;
    }
    sd_driver_install(&sd_dsp8_driver);
    return 1;
}
