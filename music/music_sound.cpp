// The sound process: the system's calls behind its loop (music_sound_loop.h), which asks the
// demo for one tick at a time and plays it on the device, whose blocking write paces the song;
// music_pace.h decides how long it waits before each request.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <unistd.h>

#include "music/music.h"
#include "music/music_pace.h"
#include "music/music_sound_loop.h"
#include "sound/sd.h"

// A pipe or FIFO, whose answer is the kernel's count.
static bool music_device_is_fifo = false;

static int64_t music_clock_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// What the driver was granted: SNDCTL_DSP_GETOSPACE's fragment size and count. A pipe, a file
// and a driver that fails the call or writes nothing back say nothing.
static music_pace_grant music_device_grant(bool fifo)
{
    audio_buf_info space = {};
    if (fifo || ioctl(sd_dsp_fd, SNDCTL_DSP_GETOSPACE, &space) != 0 || space.fragsize <= 0 ||
        space.fragstotal <= 0)
        return {0, 0};
    return {space.fragsize, space.fragstotal};
}

// True when the kernel says on the writing end that the device's other end is gone: a pipe or
// FIFO without a reader, a socket whose peer has gone. A write then fails and says why.
static bool music_device_gone()
{
    pollfd device = {sd_dsp_fd, POLLOUT, 0};
    return poll(&device, 1, 0) == 1 && (device.revents & (POLLERR | POLLHUP)) != 0;
}

// One line on standard error, then the end of the process. The demo's SIGCHLD handler reaps it
// and hands the song to the tick timer, so the show goes on without sound.
[[noreturn]] static void music_sound_fail(int error)
{
    char line[200];
    int length = std::snprintf(line, sizeof line,
                               "vorta: the show goes on without sound: cannot write to /dev/dsp: %s\n",
                               std::strerror(error));
    if (length > (int)sizeof line - 1)
        length = (int)sizeof line - 1;
    ssize_t ignored = write(2, line, (size_t)length);
    (void)ignored;
    _exit(2);
}

// How long a sound process whose device write failed waits for a sign that the demo is ending.
constexpr int music_ending_wait_ms = 250;

// True when the demo is ending: it has sent the end message (a wrapper's descriptor then fails
// as the demo closes the device), or its end of the pipe is closed because it has ended (a
// wrapper whose other side lives in the demo fails as the demo's descriptors close, just before
// the demo's death ends this process). Neither is a device error. A failure that neither
// follows within a moment is one.
static bool music_demo_is_ending(int read_fd)
{
    pollfd waiting = {read_fd, POLLIN, 0};
    int ready;
    do
        ready = poll(&waiting, 1, music_ending_wait_ms);
    while (ready < 0 && errno == EINTR);
    if (ready != 1)
        return false;
    uint32_t length = 0;
    ssize_t got = read(read_fd, &length, 4);
    return got == 0 || (got == 4 && length == music_pipe_end);
}

// The sound process's side of the loop: the demo's pipe and the device's descriptor.
struct music_sound_ctx {
    int32_t read_fd;
};

// Writes what the device takes, going on after an interrupted write. An OSS wrapper may close
// its emulated descriptors in a forked child (PulseAudio's does, and its library refuses to
// connect again from a forked child), so the descriptor inherited from the demo can be unusable
// here: then the process writes through the second descriptor of the device that the demo made
// before the fork, which the wrapper does not know and which still leads to the wrapper's side
// in the demo. Any other failure ends the process.
static int64_t music_io_write(void *ctx, const uint8_t *data, uint32_t length)
{
    int32_t read_fd = ((music_sound_ctx *)ctx)->read_fd;
    for (;;) {
        ssize_t done = write(sd_dsp_fd, data, length);
        if (done > 0)
            return done;
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && errno == EBADF && music_device_spare_fd >= 0) {
            sd_dsp_fd = music_device_spare_fd;
            music_device_spare_fd = -1;
            continue;
        }
        // Saved first: the check whether the demo is ending makes calls of its own.
        int error = done < 0 ? errno : EIO;
        if (music_demo_is_ending(read_fd))
            _exit(1);
        music_sound_fail(error);
    }
}

// Reads exactly length bytes; false at end of input or on an error.
static bool music_read_all(int fd, void *data, uint32_t length)
{
    uint8_t *p = (uint8_t *)data;
    while (length > 0) {
        ssize_t done = read(fd, p, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        p += done;
        length -= (uint32_t)done;
    }
    return true;
}

static int64_t music_io_clock(void *)
{
    return music_clock_ns();
}

static int64_t music_io_ask(void *)
{
    return music_device_answer(music_device_is_fifo);
}

static bool music_io_gone(void *)
{
    return music_device_gone();
}

static music_pace_grant music_io_grant(void *)
{
    return music_device_grant(music_device_is_fifo);
}

static void music_io_sleep_until(void *, int64_t wake_ns)
{
    timespec until;
    until.tv_sec = wake_ns / 1000000000;
    until.tv_nsec = wake_ns % 1000000000;
    while (music_clock_ns() < wake_ns &&
           clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// One request, one message. The end message, end of input, a read error and a length that
// would not fit its buffer all end the sound.
static bool music_io_request(void *ctx, const uint8_t **data, uint32_t *length)
{
    int32_t read_fd = ((music_sound_ctx *)ctx)->read_fd;
    kill(getppid(), SIGCHLD);
    if (!music_read_all(read_fd, length, 4) || *length == music_pipe_end || *length > music_pipe_buffer_size)
        return false;
    if (!music_read_all(read_fd, music_pipe_buffer, *length))
        return false;
    *data = music_pipe_buffer;
    return true;
}

// Asks for a message, plays it, asks again, until the end message, end of input, a read error
// or a length that would not fit its buffer, which end the process with status 1; a device
// error ends it with status 2.
void music_sound_process(int32_t read_fd)
{
    music_device_is_fifo = music_device_fifo();
    music_sound_ctx ctx = {read_fd};
    const music_sound_io io = {&ctx, music_io_clock, music_io_ask, music_io_gone, music_io_grant,
                               music_io_sleep_until, music_io_request, music_io_write};
    music_sound_loop(io, music_device_byte_rate(music_device), music_device_is_fifo);
    _exit(1);
}
