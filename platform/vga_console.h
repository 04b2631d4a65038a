// The virtual console's own mode: graphics while a graphics mode of the card is shown on the
// framebuffer, so that the text console (cursor, kernel messages) does not draw over the
// picture; without a picture it stays text, with the notice that says why readable on it.
#pragma once

// The ioctl through which the console is asked and switched; tests put a recorder here.
extern int (*vga_console_ioctl)(int fd, unsigned long request, unsigned long arg);
