// The test programs that set modes never reach the machine's framebuffer: the device is a path
// that does not exist, so the card runs headless. Tests that want a device stand one in.
#include "platform/vga_fb.h"

static const bool display_no_fb = (vga_fb_device = "/nonexistent/fb0", true);
