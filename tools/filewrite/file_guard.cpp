// The table of names that the signal handler removes. It is changed only with the signals
// blocked, so the handler always finds it whole and needs nothing but unlink, rmdir and raise.
#include "tools/filewrite/file_guard.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

struct guard_entry {
    char *name;  // null once dropped
    bool folder;
};

// The signals whose default action ends the process and that a user or a system sends to stop
// one (SIGXFSZ: a file past the size limit).
const int guard_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGXCPU, SIGXFSZ};

guard_entry *guard_table;
size_t guard_count, guard_room;
bool guard_installed;

// Later names first: files go before the folders that hold them, inner folders before outer.
void guard_on_signal(int sig)
{
    int err = errno;
    for (size_t i = guard_count; i-- > 0;) {
        const guard_entry &e = guard_table[i];
        if (e.name && e.folder)
            rmdir(e.name);
        else if (e.name)
            unlink(e.name);
    }
    errno = err;
    raise(sig);  // the handler was reset: the signal now ends the process with its own status
}

// A signal that the program ignores or handles itself is left to it.
void guard_install()
{
    guard_installed = true;
    for (int sig : guard_signals) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction sa = {};
        sa.sa_handler = guard_on_signal;
        sa.sa_flags = SA_RESETHAND;
        sigfillset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

// With the signals blocked. Out of memory ends the process as a failed new would.
size_t guard_add(const std::string &name, bool folder)
{
    if (!guard_installed)
        guard_install();
    if (guard_count == guard_room) {
        size_t room = guard_room ? 2 * guard_room : 64;
        auto *grown = static_cast<guard_entry *>(std::realloc(guard_table, room * sizeof(guard_entry)));
        if (!grown)
            std::abort();
        guard_table = grown;
        guard_room = room;
    }
    char *copy = strdup(name.c_str());
    if (!copy)
        std::abort();
    guard_table[guard_count] = guard_entry{copy, folder};
    return guard_count++;
}

}

file_guard_hold::file_guard_hold()
{
    sigset_t all;
    sigemptyset(&all);
    for (int sig : guard_signals)
        sigaddset(&all, sig);
    sigprocmask(SIG_BLOCK, &all, &old);
}

file_guard_hold::~file_guard_hold()
{
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

int file_guard_mkstemp(std::string &name, size_t *slot)
{
    file_guard_hold block;
    int fd = mkstemp(name.data());
    if (fd >= 0)
        *slot = guard_add(name, false);
    return fd;
}

size_t file_guard_folder(const std::string &name)
{
    file_guard_hold block;
    return guard_add(name, true);
}

void file_guard_drop(size_t slot)
{
    file_guard_hold block;
    if (slot >= guard_count)
        return;
    std::free(guard_table[slot].name);
    guard_table[slot].name = nullptr;
    while (guard_count > 0 && !guard_table[guard_count - 1].name)
        guard_count--;
}
