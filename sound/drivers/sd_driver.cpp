// The driver install shared by every device, and the driver's name and failure text.
#include "sound/drivers/sd_driver.h"
#include "sound/sd.h"

const char *sd_driver_name = "";
const char *sd_error_text = "";

void sd_driver_install(const sd_driver *driver)
{
    sd_ops.init = driver->init;
    sd_ops.spare = driver->spare;
    sd_ops.start = driver->start;
    sd_ops.stop = driver->stop;
    sd_ops.close = driver->close;
    sd_install_common_ops();
    sd_driver_name = driver->name;
}
