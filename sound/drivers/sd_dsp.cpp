// The /dev/dsp descriptor and the open and ioctl calls both /dev/dsp drivers set the device up with.
#include <fcntl.h>
#include <sys/ioctl.h>

#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

int32_t sd_dsp_fd = -1;

int32_t sd_dsp_open_device()
{
    sd_dsp_fd = open("/dev/dsp", O_WRONLY);
    return sd_dsp_fd >= 0;
}

void sd_dsp_ioctl(unsigned long request, int32_t value)
{
    int arg = value;
    ioctl(sd_dsp_fd, request, &arg);
}
