// The sound process: asks the demo for one tick at a time and plays it on the device, whose
// blocking write paces the song; a device that does not block is held a third of a second
// ahead of real time at most.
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
#include "sound/sd.h"

// Bytes a second that the device plays: the samples of 8-bit mono, or four bytes a frame of
// 16-bit stereo, at the rate the device granted.
static uint64_t music_device_byte_rate(int32_t device)
{
    if (device == 1)
        return (uint64_t)music_device_rate(1);
    if (device == 2)
        return 4 * (uint64_t)music_device_rate(2);
    return 0;
}

// What the process has written since the device was last known to bound what it holds, and
// when that was: the first write, or the end of the last write that found the device full.
struct music_pace {
    int64_t start_ns;   // monotonic time the count started; 0 before the first write
    uint64_t bytes;     // bytes written since
    uint64_t rate;      // bytes a second the device plays; 0 = not paced
};

static int64_t music_clock_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// A device that blocks is the song's clock: its write waits while its buffer is full, and the
// song follows the card, a little fast or slow as its clock may be. A device that takes bytes
// faster than it plays them (a file, /dev/null, a pipe read by cat, a wrapper that buffers far
// more than asked) would let the song run ahead of what is heard, so before its next request
// the process sleeps while the device may hold more than music_lead_limit_ns of sound.
// What the device holds: its own count where it answers SNDCTL_DSP_GETODELAY; otherwise at most
// what was written since the count last started, less what the device has played since at
// its rate. A full device holds at most its buffer, which is why the count starts again after
// each write that found it full: a card that plays faster than its rate then never waits here.
static void music_pace_wait(const music_pace &pace)
{
    if (pace.rate == 0 || pace.start_ns == 0)
        return;
    int held = 0;
    int64_t wake_ns;
    if (ioctl(sd_dsp_fd, SNDCTL_DSP_GETODELAY, &held) == 0 && held >= 0)
        wake_ns = music_clock_ns() + (int64_t)((uint64_t)held * 1000000000 / pace.rate) - music_lead_limit_ns;
    else
        wake_ns = pace.start_ns + (int64_t)(pace.bytes * 1000000000 / pace.rate) - music_lead_limit_ns;
    timespec until;
    until.tv_sec = wake_ns / 1000000000;
    until.tv_nsec = wake_ns % 1000000000;
    while (music_clock_ns() < wake_ns &&
           clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// True when a write to the device would have to wait: its buffer is full. Files and /dev/null
// are never full.
static bool music_device_full()
{
    pollfd device = {sd_dsp_fd, POLLOUT, 0};
    return poll(&device, 1, 0) == 0;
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

// Writes one tick to the device, going on after a partial or interrupted write; true when
// the device was full at some point of it. An OSS wrapper
// may close its emulated descriptors in a forked child (PulseAudio's does, and its library
// refuses to connect again from a forked child), so the descriptor inherited from the demo can
// be unusable here: then the process writes through the second descriptor of the device that the
// demo made before the fork, which the wrapper does not know and which still leads to the
// wrapper's side in the demo. Any other failure ends the process.
static bool music_device_write(const uint8_t *data, uint32_t length, int read_fd)
{
    bool found_full = false;
    while (length > 0) {
        found_full = found_full || music_device_full();
        ssize_t done = write(sd_dsp_fd, data, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0 && errno == EBADF && music_device_spare_fd >= 0) {
            sd_dsp_fd = music_device_spare_fd;
            music_device_spare_fd = -1;
            continue;
        }
        if (done <= 0) {
            // Saved first: the check for the end message makes calls of its own.
            int error = done < 0 ? errno : EIO;
            if (music_end_is_sent(read_fd))
                _exit(1);
            music_sound_fail(error);
        }
        data += done;
        length -= (uint32_t)done;
    }
    return found_full;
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
        if (music_device_write(music_pipe_buffer, length, read_fd)) {
            pace.start_ns = music_clock_ns();
            pace.bytes = 0;
        } else {
            pace.bytes += length;
        }
    }
}
