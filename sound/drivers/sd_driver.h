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
// Asks for the rate and sets sd_dsp_rate: the granted one when the device answers with a rate
// within a factor of two of the asked one, else the asked one.
void sd_dsp_set_rate(int32_t rate);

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
