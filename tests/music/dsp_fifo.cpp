// Test-only interposer: "/dev/dsp" opened as the FIFO (or any file) named by MUSIC_DSP_FIFO,
// so a test reads the sound as a card would, at its pace, or stops reading like a wedged card.
// Every other path, and every path when the variable is unset, opens as usual. The drivers'
// ioctls on the FIFO fail, which they do not test.
#include <cstdarg>
#include <cstring>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>

#include "tests/music/dsp_fifo.h"

extern "C" {
int dsp_fifo_loaded = 1;
}

using dsp_fifo_open_fn = int (*)(const char *, int, ...);

static int dsp_fifo_open(const char *name, const char *path, int flags, mode_t mode)
{
    const char *fifo = getenv(dsp_fifo_var);
    if (fifo && strcmp(path, "/dev/dsp") == 0)
        path = fifo;
    return reinterpret_cast<dsp_fifo_open_fn>(dlsym(RTLD_NEXT, name))(path, flags, mode);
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
