// Preloaded into a tool by the tests, so that a stop lands at an exact step of its run rather
// than wherever the scheduler puts it: VORTA_SIGNAL_AFTER="CALL N SIG" makes the process send
// itself signal SIG as the Nth call of CALL returns, where CALL is "rename", or "write" to a
// descriptor other than standard input, output and error. The variable is taken away at once,
// so the programs that the tool starts run as they would.
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

char signal_call[16];
long signal_countdown;
int signal_number;

__attribute__((constructor)) void signal_plan()
{
    const char *plan = getenv("VORTA_SIGNAL_AFTER");
    if (!plan || sscanf(plan, "%15s %ld %d", signal_call, &signal_countdown, &signal_number) != 3)
        signal_countdown = 0;
    unsetenv("VORTA_SIGNAL_AFTER");
}

void signal_step(const char *call)
{
    if (signal_countdown > 0 && strcmp(call, signal_call) == 0 && --signal_countdown == 0)
        kill(getpid(), signal_number);
}

}

extern "C" int rename(const char *from, const char *to)
{
    static auto real = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    int result = real(from, to);
    signal_step("rename");
    return result;
}

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    static auto real = reinterpret_cast<ssize_t (*)(int, const void *, size_t)>(dlsym(RTLD_NEXT, "write"));
    ssize_t result = real(fd, data, size);
    if (fd > 2)
        signal_step("write");
    return result;
}
