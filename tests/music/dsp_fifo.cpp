// Test-only interposer: "/dev/dsp" opened as the FIFO (or any file) named by MUSIC_DSP_FIFO,
// so a test reads the sound as a card would, at its pace, or stops reading like a wedged card.
// Every other path, and every path when the variable is unset, opens as usual. The drivers'
// ioctls on the FIFO fail, as on a device that answers none of them, unless MUSIC_DSP_RATE
// (a rate the device grants for any asked SNDCTL_DSP_SPEED), MUSIC_DSP_FORMAT and
// MUSIC_DSP_STEREO, or MUSIC_DSP_ODELAY (dsp_fifo.h: how it answers SNDCTL_DSP_GETODELAY)
// make it answer, and MUSIC_DSP_RESETS makes it a card that drops what it holds at a reset and
// counts it. More variables make the device misbehave: MUSIC_DSP_FAIL (an errno value)
// fails every write to it with that error, MUSIC_DSP_CHILD_CLOSES closes it in every forked
// child, as PulseAudio's OSS wrapper does with its emulated descriptors, MUSIC_DSP_SOCKET
// puts a socket that the opening process feeds to the FIFO between the program and the FIFO,
// and MUSIC_DSP_GATHER gathers the writes into whole periods before the FIFO gets them.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <ctime>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "tests/music/dsp_fifo.h"

extern "C" {
int dsp_fifo_loaded = 1;
}

// The descriptor the last open of "/dev/dsp" returned in this process.
static int dsp_fifo_fd = -1;
// Bytes written to it in this process, and when the first of them were; for "clock:R".
static uint64_t dsp_fifo_written;
static int64_t dsp_fifo_first_ns;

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

static int64_t dsp_fifo_now_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// Copies what comes out of the socket into the FIFO, blocking as the FIFO's reader does. The
// program's signals go to its own threads.
static void *dsp_fifo_pump(void *arg)
{
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    int *fds = static_cast<int *>(arg);
    char buffer[4096];
    for (;;) {
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return nullptr;
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(fds[1], buffer + done, (size_t)(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return nullptr;
            done += put;
        }
    }
}

// The pump's end of the socket pair, in the process that opened the device.
static int dsp_fifo_socket_end = -1;

// SIGUSR1 to the opening process: the socket's other side goes away and the process ends 50 ms
// later, as a wrapper's does when a program exits without closing the device (its exit
// handlers and threads take some milliseconds). SIGUSR2: the other side goes away and the
// process goes on, a device lost in the middle of the show.
static void dsp_fifo_socket_signal(int sig)
{
    if (dsp_fifo_socket_end >= 0)
        shutdown(dsp_fifo_socket_end, SHUT_RDWR);
    if (sig == SIGUSR1) {
        timespec exit_time = {0, 50000000};
        nanosleep(&exit_time, nullptr);
        _exit(0);
    }
}

// The program's end of a socket pair whose other end a thread copies into the FIFO.
static int dsp_fifo_socket(int fifo_fd, int send_buffer)
{
    static int fds[2];
    int pair[2];
    if (fifo_fd < 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return -1;
    if (send_buffer > 1)
        setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);
    signal(SIGUSR1, dsp_fifo_socket_signal);
    signal(SIGUSR2, dsp_fifo_socket_signal);
    fds[0] = pair[1];
    fds[1] = fifo_fd;
    pthread_t pump;
    if (pthread_create(&pump, nullptr, dsp_fifo_pump, fds) != 0)
        return -1;
    pthread_detach(pump);
    dsp_fifo_socket_end = pair[1];
    return pair[0];
}

static int dsp_fifo_open(const char *name, const char *path, int flags, mode_t mode)
{
    const char *fifo = getenv(dsp_fifo_var);
    bool dsp = fifo && strcmp(path, "/dev/dsp") == 0;
    int fd = reinterpret_cast<dsp_fifo_open_fn>(dlsym(RTLD_NEXT, name))(dsp ? fifo : path, flags, mode);
    const char *socket = getenv(dsp_fifo_socket_var);
    if (dsp && socket)
        fd = dsp_fifo_socket(fd, std::atoi(socket));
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

// MUSIC_DSP_GATHER: the period being gathered in the process that writes, handed to the FIFO
// whole, blocking while the FIFO has no room for it. What is gathered is in no answer.
static char dsp_fifo_period[65536];
static size_t dsp_fifo_gathered;

static size_t dsp_fifo_period_bytes()
{
    const char *gather = getenv(dsp_fifo_gather_var);
    return gather ? std::min<size_t>((size_t)std::atoi(gather), sizeof dsp_fifo_period) : 0;
}

static ssize_t dsp_fifo_gather(int fd, const void *data, size_t length, size_t period, dsp_fifo_write_fn next)
{
    for (size_t taken = 0; taken < length;) {
        size_t put = std::min(length - taken, period - dsp_fifo_gathered);
        memcpy(dsp_fifo_period + dsp_fifo_gathered, static_cast<const char *>(data) + taken, put);
        dsp_fifo_gathered += put;
        taken += put;
        for (size_t done = 0; dsp_fifo_gathered == period && done < period;) {
            ssize_t handed = next(fd, dsp_fifo_period + done, period - done);
            if (handed < 0 && errno == EINTR)
                continue;
            if (handed <= 0)
                return -1;
            done += (size_t)handed;
            if (done == period)
                dsp_fifo_gathered = 0;
        }
    }
    return (ssize_t)length;
}

extern "C" ssize_t write(int fd, const void *data, size_t length)
{
    static auto next = reinterpret_cast<dsp_fifo_write_fn>(dlsym(RTLD_NEXT, "write"));
    const char *fail = getenv(dsp_fifo_fail_var);
    if (fd >= 0 && fd == dsp_fifo_fd && fail) {
        errno = std::atoi(fail);
        return -1;
    }
    size_t period = fd >= 0 && fd == dsp_fifo_fd ? dsp_fifo_period_bytes() : 0;
    if (period > 0)
        return dsp_fifo_gather(fd, data, length, period, next);
    ssize_t done = next(fd, data, length);
    if (fd >= 0 && fd == dsp_fifo_fd && done > 0) {
        if (dsp_fifo_written == 0)
            dsp_fifo_first_ns = dsp_fifo_now_ns();
        dsp_fifo_written += (uint64_t)done;
    }
    return done;
}

// The answer to SNDCTL_DSP_GETODELAY that MUSIC_DSP_ODELAY asks for (dsp_fifo.h).
static int dsp_fifo_odelay(const char *how, int fd, int *held, dsp_fifo_ioctl_fn next)
{
    if (strcmp(how, "fifo") == 0)
        return next(fd, FIONREAD, held);
    if (strncmp(how, "fifo_0_at:", 10) == 0) {
        static bool answered_0 = false;
        int64_t at_ns = std::strtoll(how + 10, nullptr, 10) * 1000000;
        if (!answered_0 && dsp_fifo_written > 0 && dsp_fifo_now_ns() - dsp_fifo_first_ns >= at_ns) {
            answered_0 = true;
            *held = 0;
            return 0;
        }
        return next(fd, FIONREAD, held);
    }
    if (strncmp(how, "fifo_plus:", 10) == 0) {
        int result = next(fd, FIONREAD, held);
        *held += std::atoi(how + 10);
        return result;
    }
    if (strncmp(how, "fifo_creep:", 11) == 0) {
        int result = next(fd, FIONREAD, held);
        if (dsp_fifo_written > 0)
            *held += (int)((dsp_fifo_now_ns() - dsp_fifo_first_ns) / 1000000 * std::strtoll(how + 11, nullptr, 10) / 1000);
        return result;
    }
    if (strcmp(how, "nothing") == 0)
        return 0;
    if (strcmp(how, "fail") == 0) {
        errno = EINVAL;
        return -1;
    }
    if (strncmp(how, "clock:", 6) == 0) {
        uint64_t played = 0;
        if (dsp_fifo_written > 0)
            played = (uint64_t)(dsp_fifo_now_ns() - dsp_fifo_first_ns) * std::strtoull(how + 6, nullptr, 10) / 1000000000;
        *held = played >= dsp_fifo_written ? 0 : (int)(dsp_fifo_written - played);
        return 0;
    }
    *held = std::atoi(how);
    return 0;
}

// MUSIC_DSP_RESETS: what the FIFO holds is taken out through a reader of its own and never
// played; the count goes to the file as one line.
static int dsp_fifo_reset(const char *counts)
{
    int reader = reinterpret_cast<dsp_fifo_open_fn>(dlsym(RTLD_NEXT, "open"))(getenv(dsp_fifo_var),
                                                                              O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0)
        return -1;
    char buffer[4096];
    long dropped = 0;
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
        dropped += got;
    close(reader);
    int out = reinterpret_cast<dsp_fifo_open_fn>(dlsym(RTLD_NEXT, "open"))(counts, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out < 0)
        return -1;
    char line[32];
    int length = std::snprintf(line, sizeof line, "%ld\n", dropped);
    ssize_t ignored = reinterpret_cast<dsp_fifo_write_fn>(dlsym(RTLD_NEXT, "write"))(out, line, (size_t)length);
    (void)ignored;
    close(out);
    return 0;
}

// A device that answers SNDCTL_DSP_GETODELAY is a card, whatever stands behind it: fstat calls
// it a character device, so the program asks it what it holds instead of reading a FIFO's count.
static int dsp_fifo_fstat(const char *name, int fd, struct stat *st)
{
    int result = reinterpret_cast<int (*)(int, struct stat *)>(dlsym(RTLD_NEXT, name))(fd, st);
    if (result == 0 && fd >= 0 && fd == dsp_fifo_fd && getenv(dsp_fifo_odelay_var))
        st->st_mode = (st->st_mode & ~S_IFMT) | S_IFCHR;
    return result;
}

extern "C" int fstat(int fd, struct stat *st) noexcept
{
    return dsp_fifo_fstat("fstat", fd, st);
}

extern "C" int fstat64(int fd, struct stat64 *st) noexcept
{
    return dsp_fifo_fstat("fstat64", fd, reinterpret_cast<struct stat *>(st));
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    static auto next = reinterpret_cast<dsp_fifo_ioctl_fn>(dlsym(RTLD_NEXT, "ioctl"));
    va_list args;
    va_start(args, request);
    void *arg = va_arg(args, void *);
    va_end(args);
    if (fd >= 0 && fd == dsp_fifo_fd) {
        const char *granted = nullptr;
        if (request == SNDCTL_DSP_SPEED)
            granted = getenv(dsp_fifo_rate_var);
        else if (request == SNDCTL_DSP_SETFMT)
            granted = getenv(dsp_fifo_format_var);
        else if (request == SNDCTL_DSP_STEREO)
            granted = getenv(dsp_fifo_stereo_var);
        if (granted) {
            *static_cast<int *>(arg) = std::atoi(granted);
            return 0;
        }
        size_t period = dsp_fifo_period_bytes();
        if (request == SNDCTL_DSP_GETOSPACE && period > 0) {
            audio_buf_info space = {1, 2, (int)period, (int)period};
            *static_cast<audio_buf_info *>(arg) = space;
            return 0;
        }
        const char *resets = getenv(dsp_fifo_resets_var);
        if (request == SNDCTL_DSP_RESET && resets && !getenv(dsp_fifo_socket_var))
            return dsp_fifo_reset(resets);
        const char *odelay = getenv(dsp_fifo_odelay_var);
        if (request == SNDCTL_DSP_GETODELAY && odelay)
            return dsp_fifo_odelay(odelay, fd, static_cast<int *>(arg), next);
    }
    return next(fd, request, arg);
}
