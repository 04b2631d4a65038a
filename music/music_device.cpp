// What the open /dev/dsp says of itself, for the sound process's pacing and for the stop.
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <sys/stat.h>

#include "music/music.h"
#include "sound/sd.h"

uint64_t music_device_byte_rate(int32_t device)
{
    if (device == 1)
        return (uint64_t)music_device_rate(1);
    if (device == 2)
        return 4 * (uint64_t)music_device_rate(2);
    return 0;
}

bool music_device_fifo()
{
    struct stat device;
    return sd_dsp_fd >= 0 && fstat(sd_dsp_fd, &device) == 0 && S_ISFIFO(device.st_mode);
}

// A driver that takes the call and writes nothing back gives no answer either.
int64_t music_device_answer(bool fifo)
{
    int held = -1;
    if (sd_dsp_fd < 0 || ioctl(sd_dsp_fd, fifo ? FIONREAD : SNDCTL_DSP_GETODELAY, &held) != 0 || held < 0)
        return -1;
    return held;
}
