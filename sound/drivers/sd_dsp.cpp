// The /dev/dsp descriptor, the open and ioctl calls both /dev/dsp drivers set the device up
// with, and the check of what the device granted.
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

int32_t sd_dsp_fd = -1;
int32_t sd_dsp_rate = 0;
int32_t sd_dsp_open_errno = 0;
char sd_dsp_refusal[sd_dsp_refusal_size];

int32_t sd_dsp_open_device()
{
    sd_dsp_refusal[0] = 0;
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

int32_t sd_dsp_ask(unsigned long request, int32_t value)
{
    int arg = value;
    if (ioctl(sd_dsp_fd, request, &arg) != 0)
        return value;
    return arg;
}

static const char *sd_dsp_format_name(int32_t format, char *buffer, size_t size)
{
    switch (format) {
    case AFMT_U8:
        return "unsigned 8-bit";
    case AFMT_S8:
        return "signed 8-bit";
    case AFMT_S16_LE:
        return "signed 16-bit";
    case AFMT_S16_BE:
        return "signed big-endian 16-bit";
    case AFMT_U16_LE:
        return "unsigned 16-bit";
    case AFMT_U16_BE:
        return "unsigned big-endian 16-bit";
    case AFMT_MU_LAW:
        return "mu-law";
    case AFMT_A_LAW:
        return "A-law";
    default:
        std::snprintf(buffer, size, "format 0x%x", (unsigned)format);
        return buffer;
    }
}

static const char *sd_dsp_channels_name(int32_t stereo, char *buffer, size_t size)
{
    if (stereo == 0)
        return "mono";
    if (stereo == 1)
        return "stereo";
    std::snprintf(buffer, size, "channel setting %d", stereo);
    return buffer;
}

// A rate with a comma between thousands, as the lines of the program write numbers.
static const char *sd_dsp_rate_text(int32_t rate, char *buffer, size_t size)
{
    long long r = rate;
    const char *sign = r < 0 ? "-" : "";
    if (r < 0)
        r = -r;
    if (r >= 1000000)
        std::snprintf(buffer, size, "%s%lld,%03lld,%03lld", sign, r / 1000000, r / 1000 % 1000, r % 1000);
    else if (r >= 1000)
        std::snprintf(buffer, size, "%s%lld,%03lld", sign, r / 1000, r % 1000);
    else
        std::snprintf(buffer, size, "%s%lld", sign, r);
    return buffer;
}

// A device may grant a nearby rate (22,050 for 21,700 on fixed-rate hardware); the mixer and
// the ticks follow it, within the rates the tick buffers hold. The format and the channels
// must be exactly what the mixer writes: anything else would be played as noise, and at a
// multiple of the song's speed. A refusal names what was asked and what was granted.
int32_t sd_dsp_accept(const sd_dsp_setup &asked, const sd_dsp_setup &granted, const sd_dsp_setup &other,
                      const char *device_name, char other_answer)
{
    bool rate_ok = granted.rate >= sd_dsp_rate_min && granted.rate <= sd_dsp_rate_max;
    if (rate_ok && granted.format == asked.format && granted.stereo == asked.stereo) {
        sd_dsp_rate = granted.rate;
        return 1;
    }
    char format[32], channels[32], rate[32], needed_format[32], needed_channels[32];
    char low[32], high[32], hint[32] = "";
    if (rate_ok && granted.format == other.format && granted.stereo == other.stereo)
        std::snprintf(hint, sizeof hint, ": answer %c", other_answer);
    std::snprintf(sd_dsp_refusal, sizeof sd_dsp_refusal,
                  "/dev/dsp grants %s %s at %s Hz; the %s device needs %s %s%s%s%s%s%s",
                  sd_dsp_format_name(granted.format, format, sizeof format),
                  sd_dsp_channels_name(granted.stereo, channels, sizeof channels),
                  sd_dsp_rate_text(granted.rate, rate, sizeof rate), device_name,
                  sd_dsp_format_name(asked.format, needed_format, sizeof needed_format),
                  sd_dsp_channels_name(asked.stereo, needed_channels, sizeof needed_channels),
                  rate_ok ? "" : " at ", rate_ok ? "" : sd_dsp_rate_text(sd_dsp_rate_min, low, sizeof low),
                  rate_ok ? "" : " to ", rate_ok ? "" : sd_dsp_rate_text(sd_dsp_rate_max, high, sizeof high),
                  rate_ok ? hint : " Hz");
    close(sd_dsp_fd);
    sd_dsp_fd = -1;
    return 0;
}
