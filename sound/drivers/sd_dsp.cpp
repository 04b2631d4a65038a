// The /dev/dsp descriptor and the open and ioctl calls both /dev/dsp drivers set the device up with.
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>

#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

int32_t sd_dsp_fd = -1;
int32_t sd_dsp_rate = 0;
int32_t sd_dsp_open_errno = 0;

int32_t sd_dsp_open_device()
{
    sd_dsp_fd = open("/dev/dsp", O_WRONLY);
    if (sd_dsp_fd < 0) {
        sd_dsp_open_errno = errno;
        return 0;
    }
    return 1;
}

void sd_dsp_ioctl(unsigned long request, int32_t value)
{
    int arg = value;
    ioctl(sd_dsp_fd, request, &arg);
}

// A device that cannot play the asked rate may grant a nearby one (22,050 for 21,700 on
// fixed-rate hardware and some OSS layers); mixing at the asked rate would then play the song
// sharp and fast by the ratio. An answer far from the asked rate, or a failed call, is taken
// as no answer: the tick buffers are sized for rates up to twice the asked ones.
void sd_dsp_set_rate(int32_t rate)
{
    int arg = rate;
    sd_dsp_rate = rate;
    if (ioctl(sd_dsp_fd, SNDCTL_DSP_SPEED, &arg) == 0 && arg >= rate / 2 && arg <= rate * 2)
        sd_dsp_rate = arg;
}
