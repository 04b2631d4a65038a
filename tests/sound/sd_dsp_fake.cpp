// Test-only interposer: answers open/ioctl/write/close for "/dev/dsp" and logs each call.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "tests/sound/sd_dsp_fake.h"

extern "C" {
// Declared extern "C" so its symbol name matches sd_fake_marker, which the tests look up with
// dlsym.
int sd_fake_dsp_loaded = 1;
}

// The descriptor handed out for "/dev/dsp": a real descriptor of /dev/null, so it is unique.
static int sd_fake_fd = -1;

// RTLD_NEXT finds the next definition after this library, normally the C library's, so the fake
// can forward a call without calling itself.
template <typename F> static F sd_fake_next(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

using sd_open_fn = int (*)(const char *, int, ...);
using sd_write_fn = ssize_t (*)(int, const void *, size_t);
using sd_close_fn = int (*)(int);
using sd_ioctl_fn = int (*)(int, unsigned long, ...);

// Each line opens, appends to and closes the log through the next definitions, so logging never
// re-enters the fake. When the variable is unset or the open fails, the line is dropped.
static void sd_fake_log(const char *line, size_t length)
{
    const char *path = getenv(sd_fake_log_var);
    if (!path)
        return;
    int fd = sd_fake_next<sd_open_fn>("open")(path, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    sd_fake_next<sd_write_fn>("write")(fd, line, length);
    sd_fake_next<sd_close_fn>("close")(fd);
}

static void sd_fake_logf(const char *format, ...)
{
    char line[256];
    va_list args;
    va_start(args, format);
    int length = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    sd_fake_log(line, size_t(length));
}

// name selects open or open64 for forwarding. Only the exact path "/dev/dsp" is faked. The open is
// logged before the missing check, so a failed open still leaves its line.
static int sd_fake_open(const char *name, const char *path, int flags, mode_t mode)
{
    if (strcmp(path, "/dev/dsp") != 0)
        return sd_fake_next<sd_open_fn>(name)(path, flags, mode);
    sd_fake_logf("open %d\n", flags);
    if (getenv(sd_fake_missing_var)) {
        errno = ENOENT;
        return -1;
    }
    // A real descriptor of /dev/null; it is kept in sd_fake_fd so later calls can recognise it.
    sd_fake_fd = sd_fake_next<sd_open_fn>(name)("/dev/null", O_WRONLY);
    return sd_fake_fd;
}

extern "C" int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    // A mode argument exists only with O_CREAT, and it arrives promoted to int.
    mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    return sd_fake_open("open", path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) ? mode_t(va_arg(args, int)) : 0;
    va_end(args);
    return sd_fake_open("open64", path, flags, mode);
}

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list args;
    va_start(args, request);
    // Reads the third argument as a pointer; each faked request passes a pointer to an int.
    void *arg = va_arg(args, void *);
    va_end(args);
    // The fd < 0 test keeps a descriptor of -1 from matching while no fake device is open.
    if (fd != sd_fake_fd || fd < 0)
        return sd_fake_next<sd_ioctl_fn>("ioctl")(fd, request, arg);
    // Logs the value the caller passed, before a grant overwrites it.
    sd_fake_logf("ioctl 0x%lx %d\n", request, *static_cast<int *>(arg));
    const char *granted = nullptr;
    if (request == SNDCTL_DSP_SPEED)
        granted = getenv(sd_fake_rate_var);
    else if (request == SNDCTL_DSP_SETFMT)
        granted = getenv(sd_fake_format_var);
    else if (request == SNDCTL_DSP_STEREO)
        granted = getenv(sd_fake_stereo_var);
    // The granted value is written back through the argument. Every request on the fake descriptor
    // returns 0.
    if (granted)
        *static_cast<int *>(arg) = atoi(granted);
    return 0;
}

extern "C" ssize_t write(int fd, const void *buffer, size_t count)
{
    if (fd != sd_fake_fd || fd < 0)
        return sd_fake_next<sd_write_fn>("write")(fd, buffer, count);
    // Each byte becomes two lowercase hex digits after "write <count> ". The 32 spare bytes hold
    // the prefix and the newline.
    static const char digits[] = "0123456789abcdef";
    const unsigned char *bytes = static_cast<const unsigned char *>(buffer);
    char *line = static_cast<char *>(malloc(32 + 2 * count));
    int length = snprintf(line, 32, "write %zu ", count);
    for (size_t i = 0; i < count; i++) {
        line[length++] = digits[bytes[i] >> 4];
        line[length++] = digits[bytes[i] & 15];
    }
    line[length++] = '\n';
    sd_fake_log(line, size_t(length));
    free(line);
    // Nothing reaches /dev/null; the whole count is reported as written.
    return ssize_t(count);
}

extern "C" int close(int fd)
{
    // The fake descriptor is forgotten before the real close, so a later descriptor with the same
    // number is not taken for the device.
    if (fd == sd_fake_fd && fd >= 0) {
        sd_fake_logf("close\n");
        sd_fake_fd = -1;
    }
    return sd_fake_next<sd_close_fn>("close")(fd);
}
