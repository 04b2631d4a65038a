// Keys without waiting, and the terminal's raw mode while a graphics mode is set.
#include <csignal>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/vga_card.h"

// A terminal on standard input is raw while a graphics mode is set and restored on every way
// out (vga_exit.cpp); standard input that is not a terminal is read as it is.

static struct termios vga_keys_saved;
// The process that changed the terminal; a forked child never restores it for its parent.
static volatile pid_t vga_keys_owner;
static volatile sig_atomic_t vga_keys_is_raw;

void vga_keys_put_back()
{
    if (vga_keys_is_raw && vga_keys_owner == getpid()) {
        tcsetattr(0, TCSANOW, &vga_keys_saved);
        vga_keys_is_raw = 0;
    }
}

bool vga_keys_raw()
{
    struct termios raw;
    if (vga_keys_is_raw)
        return true;
    if (!isatty(0) || tcgetattr(0, &vga_keys_saved) != 0)
        return false;
    // Raw input without echo; reads return at once (VMIN 0, VTIME 0). Ctrl-C still raises
    // SIGINT and output keeps its newline handling. Ctrl-Z is an ordinary key: a show stopped
    // in the background would leave the terminal raw.
    raw = vga_keys_saved;
    raw.c_iflag &= ~(tcflag_t)(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~(tcflag_t)(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    vga_keys_owner = getpid();
    vga_keys_is_raw = 1;
    tcsetattr(0, TCSANOW, &raw);
    return true;
}

int32_t vga_getkey()
{
    struct pollfd p = {0, POLLIN, 0};
    unsigned char c;
    if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
        return 0;
    if (read(0, &c, 1) != 1)
        return 0;
    return c;
}
