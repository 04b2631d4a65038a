// Every way out of the process gives the terminal and the console back: the process exit and
// the signals that end a process by default (TEXT gives them back itself).
#include <csignal>
#include <cstdlib>

#include "platform/vga_card.h"

static const int vga_exit_fatal[] = {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGABRT, SIGFPE,
                                     SIGSEGV, SIGBUS, SIGPIPE, SIGTERM};
constexpr int vga_exit_fatal_count = sizeof vga_exit_fatal / sizeof vga_exit_fatal[0];
static struct sigaction vga_exit_old_actions[vga_exit_fatal_count];
static bool vga_exit_handled[vga_exit_fatal_count];
static bool vga_exit_guarded;

// Safe inside a signal handler: a terminal attribute set and an ioctl.
static void vga_exit_put_back()
{
    vga_console_text();
    vga_keys_put_back();
}

// Installed with SA_RESETHAND: once everything is back, the signal is raised again and now
// takes its default action.
static void vga_exit_on_signal(int sig)
{
    vga_exit_put_back();
    raise(sig);
}

static void vga_exit_at_exit()
{
    vga_exit_put_back();
}

void vga_exit_guard()
{
    static bool at_exit_set;
    if (vga_exit_guarded)
        return;
    if (!at_exit_set)
        at_exit_set = std::atexit(vga_exit_at_exit) == 0;
    // Only signals still at their default action are taken over, and only until unguarded.
    for (int i = 0; i < vga_exit_fatal_count; i++) {
        struct sigaction sa = {};
        sa.sa_handler = vga_exit_on_signal;
        sa.sa_flags = SA_RESETHAND;
        sigemptyset(&sa.sa_mask);
        sigaction(vga_exit_fatal[i], nullptr, &vga_exit_old_actions[i]);
        vga_exit_handled[i] = vga_exit_old_actions[i].sa_handler == SIG_DFL &&
                              !(vga_exit_old_actions[i].sa_flags & SA_SIGINFO);
        if (vga_exit_handled[i])
            sigaction(vga_exit_fatal[i], &sa, nullptr);
    }
    vga_exit_guarded = true;
}

void vga_exit_unguard()
{
    if (!vga_exit_guarded)
        return;
    for (int i = 0; i < vga_exit_fatal_count; i++)
        if (vga_exit_handled[i])
            sigaction(vga_exit_fatal[i], &vga_exit_old_actions[i], nullptr);
    vga_exit_guarded = false;
}
