// xgraft: writes Xvorta from vorta with the built-in block-delta table and marks it executable.
// Arguments, if any, are ignored.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "xgraft/xg_patch.h"

[[noreturn]] static void xg_die(const char *why)
{
    std::fprintf(stderr, "xgraft: %s\n", why);
    std::exit(1);
}

// Reports the failure of the last xg_ call; a failed file is named with its reason.
[[noreturn]] static void xg_die_on(const char *name)
{
    if (!xg_reason)
        xg_die(xg_error);
    std::fprintf(stderr, "xgraft: %s %s: %s\n", xg_error, name, xg_reason);
    std::exit(1);
}

// A failure after Xvorta was created removes it, so no half-written program is left.
[[noreturn]] static void xg_die_output(int fd)
{
    close(fd);
    unlink("Xvorta");
    xg_die_on("Xvorta");
}

// The signals that a user or the system sends to stop a program. From the moment Xvorta is
// made until it is closed, one of them removes it before it ends the process as it would have.
const int xg_stop_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXCPU, SIGXFSZ};
static volatile sig_atomic_t xg_output_open;

static void xg_on_stop(int sig)
{
    if (xg_output_open)
        unlink("Xvorta");
    signal(sig, SIG_DFL);
    raise(sig);
}

// A signal that the caller set to be ignored stays ignored (a full disk under `trap '' XFSZ`
// is then a failed write). The signals stay blocked until Xvorta is made and noted.
static void xg_guard_output(sigset_t *old)
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int sig : xg_stop_signals) {
        sigaddset(&stops, sig);
        struct sigaction was;
        if (sigaction(sig, nullptr, &was) != 0 || was.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa = {};
        sa.sa_handler = xg_on_stop;
        sigfillset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    sigprocmask(SIG_BLOCK, &stops, old);
}

int main()
{
    int32_t n = xg_load("vorta");
    if (n < 0)
        xg_die_on("vorta");
    // The table fits one build only: any other input would give a broken Xvorta.
    if (n != sag_input_size || xg_checksum(loadbuf, n) != sag_input_sum)
        xg_die("vorta is not the build that this xgraft was made for");

    sigset_t unblocked;
    xg_guard_output(&unblocked);
    int fd = xg_create("Xvorta");
    xg_output_open = fd >= 0;
    sigprocmask(SIG_SETMASK, &unblocked, nullptr);
    if (fd < 0)
        xg_die_on("Xvorta");
    if (!xg_walk(sag, sag_size, n, fd))
        xg_die_output(fd);
    // The command runs while Xvorta is still open; its result is not examined.
    [[maybe_unused]] int chmod_status = std::system("chmod a+x Xvorta");
    if (close(fd) != 0) {
        xg_error = "cannot close";
        xg_reason = std::strerror(errno);
        unlink("Xvorta");
        xg_die_on("Xvorta");
    }
    xg_output_open = 0;
    return 0;
}
