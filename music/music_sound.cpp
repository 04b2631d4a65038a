// The sound process: asks the demo for one tick at a time, plays it on the device and keeps the
// song within a third of a second of real time.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <unistd.h>

#include "music/music.h"
#include "sound/sd.h"

// Bytes a second that the device plays: 21,700 unsigned 8-bit mono samples, or 32,000 frames
// of two 16-bit samples.
static uint64_t music_device_byte_rate(int32_t device)
{
    if (device == 1)
        return 21700;
    if (device == 2)
        return 32000 * 4;
    return 0;
}

// What the process has written since its first write, against the clock of that write.
struct music_pace {
    int64_t start_ns;   // monotonic time of the first write; 0 before it
    uint64_t bytes;     // bytes written since
    uint64_t rate;      // bytes a second the device plays; 0 = not paced
};

static int64_t music_clock_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// A device that takes bytes faster than it plays them (one that never blocks, or a wrapper that
// buffers far more than the two fragments asked for) would let the song run ahead of what is
// heard. Before its next request the process sleeps while what it has written lies more than
// music_lead_limit_ns ahead of the time since its first write. A card that blocks at its two
// fragments (189 ms at 8 bits, 128 ms at 16) never comes near, so nothing waits here then.
static void music_pace_wait(const music_pace &pace)
{
    if (pace.rate == 0 || pace.start_ns == 0)
        return;
    int64_t written_ns = (int64_t)(pace.bytes * 1000000000 / pace.rate);
    timespec until;
    int64_t wake_ns = pace.start_ns + written_ns - music_lead_limit_ns;
    until.tv_sec = wake_ns / 1000000000;
    until.tv_nsec = wake_ns % 1000000000;
    while (music_clock_ns() < wake_ns &&
           clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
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

// True when the demo has already sent the end message: a wrapper's descriptor then fails as
// the demo closes the device, which is the end of the show and no device error.
static bool music_end_is_sent(int read_fd)
{
    pollfd waiting = {read_fd, POLLIN, 0};
    uint32_t length = 0;
    return poll(&waiting, 1, 0) == 1 && read(read_fd, &length, 4) == 4 && length == music_pipe_end;
}

// Writes one tick to the device, going on after a partial or interrupted write. An OSS wrapper
// may close its emulated descriptors in a forked child (PulseAudio's does, and its library
// refuses to connect again from a forked child), so the descriptor inherited from the demo can
// be unusable here: then the process writes through the second descriptor of the device that the
// demo made before the fork, which the wrapper does not know and which still leads to the
// wrapper's side in the demo. Any other failure ends the process.
static void music_device_write(const uint8_t *data, uint32_t length, int read_fd)
{
    while (length > 0) {
        ssize_t done = write(sd_dsp_fd, data, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && errno == EBADF && music_device_spare_fd >= 0) {
            sd_dsp_fd = music_device_spare_fd;
            music_device_spare_fd = -1;
            continue;
        }
        if (done <= 0 && music_end_is_sent(read_fd))
            _exit(1);
        if (done < 0)
            music_sound_fail(errno);
        if (done == 0)
            music_sound_fail(EIO);
        data += done;
        length -= (uint32_t)done;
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

// Asks for a message, plays it, asks again. The end message, end of input, a read error and a
// length that would not fit its buffer all end the process with status 1; a device error ends
// it with status 2.
void music_sound_process(int32_t read_fd)
{
    music_pace pace = {0, 0, music_device_byte_rate(music_device)};
    for (;;) {
        music_pace_wait(pace);
        kill(getppid(), SIGCHLD);
        uint32_t length;
        if (!music_read_all(read_fd, &length, 4) || length == music_pipe_end ||
            length > music_pipe_buffer_size)
            _exit(1);
        if (!music_read_all(read_fd, music_pipe_buffer, length))
            _exit(1);
        if (pace.start_ns == 0)
            pace.start_ns = music_clock_ns();
        music_device_write(music_pipe_buffer, length, read_fd);
        pace.bytes += length;
    }
}
