// Switches the virtual console to graphics while a graphics mode is shown on the framebuffer,
// and back to text.
#include <csignal>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/vga_card.h"
#include "platform/vga_console.h"

static int vga_console_sys_ioctl(int fd, unsigned long request, unsigned long arg)
{
    return ioctl(fd, request, arg);
}

int (*vga_console_ioctl)(int fd, unsigned long request, unsigned long arg) = vga_console_sys_ioctl;

// The descriptor of the console switched to graphics, -1 when none is; and the process that
// switched it, so that a forked child never switches its parent's console back.
static volatile sig_atomic_t vga_console_fd = -1;
static volatile pid_t vga_console_owner;

bool vga_console_graphics()
{
    if (vga_console_fd >= 0)
        return true;
    // The terminal is the first standard descriptor that answers KDGETMODE: only a virtual
    // console does; a pseudo-terminal, a pipe or a file refuses it.
    for (int fd = 0; fd <= 2; fd++) {
        int mode;
        if (vga_console_ioctl(fd, KDGETMODE, (unsigned long)&mode) != 0)
            continue;
        vga_console_owner = getpid();
        vga_console_fd = fd;
        vga_console_ioctl(fd, KDSETMODE, KD_GRAPHICS);
        return true;
    }
    return false;
}

void vga_console_text()
{
    int fd = vga_console_fd;
    if (fd < 0 || vga_console_owner != getpid())
        return;
    vga_console_ioctl(fd, KDSETMODE, KD_TEXT);
    vga_console_fd = -1;
}
