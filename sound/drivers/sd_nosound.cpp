// The silent device: nothing is opened and nothing mixes; the channel operations still record.
#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

// Deliberately leaves the mixer unset: the rate stays 44,100 and the volume table all 0.
void sd_nosound_mixer_init() {}

void sd_nosound_nop() {}

static const sd_driver sd_nosound_driver = {
    sd_nosound_mixer_init, sd_nosound_nop, sd_nosound_nop, sd_nosound_nop, sd_nosound_nop,
    "Super Brakk NoSound Device 2.0c",
};

int32_t sd_nosound_init(int32_t, int32_t, int32_t)
{
    sd_driver_install(&sd_nosound_driver);
    return 1;
}
