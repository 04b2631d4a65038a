// Keys without waiting, and the terminal's raw mode while a graphics mode is set.
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "platform/vga_card.h"

// A terminal on standard input is raw while a graphics mode is set and restored on every way
// out; standard input that is not a terminal is read as it is.

static struct termios vga_keys_saved;
// The process that changed the terminal; a forked child never restores it for its parent.
static volatile pid_t vga_keys_owner;
static volatile sig_atomic_t vga_keys_is_raw;

// Signals that end the process by default; the terminal is put back before they do.
static const int vga_keys_fatal[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE,
                                     SIGSEGV, SIGBUS, SIGPIPE, SIGTERM};
constexpr int vga_keys_fatal_count = sizeof vga_keys_fatal / sizeof vga_keys_fatal[0];
static struct sigaction vga_keys_old_actions[vga_keys_fatal_count];
static bool vga_keys_handled[vga_keys_fatal_count];

static void vga_keys_put_back()
{
    if (vga_keys_is_raw && vga_keys_owner == getpid()) {
        tcsetattr(0, TCSANOW, &vga_keys_saved);
        vga_keys_is_raw = 0;
    }
}

// Installed with SA_RESETHAND: after the terminal is back, the signal is raised again and now
// takes its default action.
static void vga_keys_on_signal(int sig)
{
    vga_keys_put_back();
    raise(sig);
}

static void vga_keys_at_exit()
{
    vga_keys_put_back();
}

void vga_keys_raw()
{
    static bool at_exit_set;
    struct termios raw;
    if (vga_keys_is_raw || !isatty(0) || tcgetattr(0, &vga_keys_saved) != 0)
        return;
    if (!at_exit_set)
        at_exit_set = std::atexit(vga_keys_at_exit) == 0;
    // Only signals still at their default action are taken over, and only until TEXT.
    for (int i = 0; i < vga_keys_fatal_count; i++) {
        struct sigaction sa = {};
        sa.sa_handler = vga_keys_on_signal;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(vga_keys_fatal[i], nullptr, &vga_keys_old_actions[i]);
        vga_keys_handled[i] = vga_keys_old_actions[i].sa_handler == SIG_DFL &&
                              !(vga_keys_old_actions[i].sa_flags & SA_SIGINFO);
        if (vga_keys_handled[i])
            sigaction(vga_keys_fatal[i], &sa, nullptr);
    }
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
}

void vga_keys_restore()
{
    if (!vga_keys_is_raw)
        return;
    vga_keys_put_back();
    for (int i = 0; i < vga_keys_fatal_count; i++)
        if (vga_keys_handled[i])
            sigaction(vga_keys_fatal[i], &vga_keys_old_actions[i], nullptr);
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
