// The device drivers' own operations and the shared install and device set-up they use.
#pragma once
#include <cstdint>

// The five device slots of sd_ops with the driver's name, filled in this order.
struct sd_driver {
    void (*init)();
    void (*spare)();
    void (*start)();
    void (*stop)();
    void (*close)();
    const char *name;
};

// Fills the five device slots, installs the common operations and records the name.
void sd_driver_install(const sd_driver *driver);

// Opens the device write-only into sd_dsp_fd; 1 on success, 0 when it cannot be opened.
int32_t sd_dsp_open_device();
// One set-up ioctl with its value; the result and what the device writes back are not read.
void sd_dsp_ioctl(unsigned long request, int32_t value);
// One set-up ioctl whose answer counts: the value the device wrote back, or the asked value when
// the call failed (a device that answers none of them is taken to grant what was asked).
int32_t sd_dsp_ask(unsigned long request, int32_t value);

// What a driver asks of the device, and what the device granted: an AFMT_ format, the
// SNDCTL_DSP_STEREO value (0 mono, 1 stereo) and the rate.
struct sd_dsp_setup {
    int32_t format;
    int32_t stereo;
    int32_t rate;
};
extern const sd_dsp_setup sd_dsp8_setup;
extern const sd_dsp_setup sd_dsp16_setup;
// 1 when the device can be played as granted: the asked format and channels, and a rate that
// the tick buffers hold; sd_dsp_rate is then the granted rate. Otherwise the device is closed,
// sd_dsp_refusal names what was granted and what device_name needs (with a hint to answer
// other_answer when the grant is what the other driver asks for), and the result is 0.
int32_t sd_dsp_accept(const sd_dsp_setup &asked, const sd_dsp_setup &granted, const sd_dsp_setup &other,
                      const char *device_name, char other_answer);

int32_t sd_dsp8_open();
void sd_dsp8_mixer_init();
void sd_dsp8_spare();
void sd_dsp8_start();
void sd_dsp8_stop();
void sd_dsp8_close();
void sd_dsp8_nop();
int32_t sd_dsp8_detect();

int32_t sd_dsp16_open();
void sd_dsp16_mixer_init();
void sd_dsp16_spare();
void sd_dsp16_start();
void sd_dsp16_stop();
void sd_dsp16_close();
void sd_dsp16_nop();
int32_t sd_dsp16_detect();

void sd_nosound_mixer_init();
void sd_nosound_nop();
