// Test-only interposer: "/dev/dsp" opened as the FIFO (or any file) named by MUSIC_DSP_FIFO,
// so a test reads the sound as a card would, at its pace, or stops reading like a wedged card.
// Every other path, and every path when the variable is unset, opens as usual. The drivers'
// ioctls on the FIFO fail, as on a device that answers none of them, unless MUSIC_DSP_RATE
// (a rate the device grants for any asked SNDCTL_DSP_SPEED) or MUSIC_DSP_ODELAY (set: the
// device answers SNDCTL_DSP_GETODELAY with the bytes waiting in the FIFO, which are what the
// card holds and has not played) make it answer. Two more variables make the device misbehave:
// MUSIC_DSP_FAIL (an errno value) fails every write to it with that error, and
// MUSIC_DSP_CHILD_CLOSES closes it in every forked child, as PulseAudio's OSS wrapper does with
// its emulated descriptors.
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "tests/music/dsp_fifo.h"

extern "C" {
int dsp_fifo_loaded = 1;
}

// The descriptor the last open of "/dev/dsp" returned in this process.
static int dsp_fifo_fd = -1;

using dsp_fifo_open_fn = int (*)(const char *, int, ...);
using dsp_fifo_write_fn = ssize_t (*)(int, const void *, size_t);
using dsp_fifo_ioctl_fn = int (*)(int, unsigned long, ...);

static void dsp_fifo_child()
{
    if (dsp_fifo_fd >= 0 && getenv(dsp_fifo_child_closes_var)) {
        close(dsp_fifo_fd);
        dsp_fifo_fd = -1;
    }
}

__attribute__((constructor)) static void dsp_fifo_load()
{
    pthread_atfork(nullptr, nullptr, dsp_fifo_child);
}

static int dsp_fifo_open(const char *name, const char *path, int flags, mode_t mode)
{
    const char *fifo = getenv(dsp_fifo_var);
    bool dsp = fifo && strcmp(path, "/dev/dsp") == 0;
    int fd = reinterpret_cast<dsp_fifo_open_fn>(dlsym(RTLD_NEXT, name))(dsp ? fifo : path, flags, mode);
    if (dsp)
        dsp_fifo_fd = fd;
    return fd;
}

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    return dsp_fifo_open("open", path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    return dsp_fifo_open("open64", path, flags, mode);
}

extern "C" ssize_t write(int fd, const void *data, size_t length)
{
    static auto next = reinterpret_cast<dsp_fifo_write_fn>(dlsym(RTLD_NEXT, "write"));
    const char *fail = getenv(dsp_fifo_fail_var);
    if (fd >= 0 && fd == dsp_fifo_fd && fail) {
        errno = std::atoi(fail);
        return -1;
    }
    return next(fd, data, length);
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    static auto next = reinterpret_cast<dsp_fifo_ioctl_fn>(dlsym(RTLD_NEXT, "ioctl"));
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (fd >= 0 && fd == dsp_fifo_fd) {
        const char *rate = getenv(dsp_fifo_rate_var);
        if (request == SNDCTL_DSP_SPEED && rate) {
            *static_cast<int *>(arg) = std::atoi(rate);
            return 0;
        }
        if (request == SNDCTL_DSP_GETODELAY && getenv(dsp_fifo_odelay_var))
            return next(fd, FIONREAD, arg);
    }
    return next(fd, request, arg);
}
