// The sound process: asks the demo for one tick at a time and plays it on the device, whose
// blocking write paces the song; a device that does not block is followed by what it says it
// holds where that can be so, and is otherwise held a third of a second ahead of real time.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/soundcard.h>
#include <sys/stat.h>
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

// A card's clock may run a little fast or slow against the rate it was asked: a tenth either
// way is allowed for (fast and slow clocks as numerators over music_clock_tenths).
constexpr int64_t music_clock_tenths = 10;
constexpr int64_t music_clock_fast = 11;
constexpr int64_t music_clock_slow = 9;
// A player that reads a FIFO at its own clock may first take up to this many seconds of sound
// into a buffer of its own, all at once.
constexpr int64_t music_reader_buffer_s = 2;

// What the process knows of what the device holds and has not yet played.
struct music_pace {
    uint64_t rate;      // bytes a second the device plays; 0 = not paced
    bool fifo;          // a pipe or FIFO: what it holds can be read on the writing end
    bool no_clock;      // its own answers have shown that it does not play at its rate
    // The count: bytes written since it started, at the first write and again after every
    // write that found the device full.
    int64_t start_ns;   // monotonic time the count started; 0 before the first write
    uint64_t bytes;
    // Everything written since the first write.
    int64_t first_ns;   // 0 before the first write
    uint64_t written;
    // The most the device can hold, as of most_ns: what was written since it could last have
    // been empty, less what the slowest clock has played of it since. since_empty is the same
    // without the playing: what was written since then.
    int64_t most_ns;
    uint64_t most;
    uint64_t since_empty;
    uint32_t last_write; // length of the last write
};

static int64_t music_clock_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static music_pace music_pace_new(uint64_t rate)
{
    music_pace pace = {};
    pace.rate = rate;
    struct stat device;
    pace.fifo = fstat(sd_dsp_fd, &device) == 0 && S_ISFIFO(device.st_mode);
    return pace;
}

// Bytes the device plays at its rate from since_ns to now_ns.
static int64_t music_played_since(const music_pace &pace, int64_t since_ns, int64_t now_ns)
{
    return (int64_t)((uint64_t)(now_ns - since_ns) * pace.rate / 1000000000);
}

// A third of a second at the device's rate: room for a card that starts late, counts in the
// steps of its hardware or stands for a moment.
static int64_t music_pace_slack(const music_pace &pace)
{
    return (int64_t)pace.rate / 3;
}

// Plays the bound on what the device holds forward to now at the slowest clock. Once it has
// played all that was written, the device may have run dry (the process stopped, a stall of
// the machine), and what was written since it could last have been empty starts again.
static void music_pace_drain(music_pace &pace, int64_t now_ns)
{
    uint64_t slow_rate = pace.rate * music_clock_slow / music_clock_tenths;
    uint64_t played = (uint64_t)(now_ns - pace.most_ns) * slow_rate / 1000000000;
    if (played >= pace.most) {
        pace.most = 0;
        pace.since_empty = 0;
        pace.most_ns = now_ns;
        return;
    }
    pace.most -= played;
    // Advanced by the time the bytes took, so that no fraction of a byte is lost.
    pace.most_ns += (int64_t)(played * 1000000000 / slow_rate);
}

// What the device says it holds: FIONREAD on a pipe or FIFO, which the kernel counts, or its
// answer to SNDCTL_DSP_GETODELAY; -1 when it gives none. A driver that takes the call and
// writes nothing back gives none either.
static int64_t music_device_answer(const music_pace &pace)
{
    int held = -1;
    if (ioctl(sd_dsp_fd, pace.fifo ? FIONREAD : SNDCTL_DSP_GETODELAY, &held) != 0 || held < 0)
        return -1;
    return held;
}

// What the count says the device holds: what was written since the count started, less what
// the device has played since at its rate; negative when the process is behind.
static int64_t music_count_held(const music_pace &pace, int64_t now_ns)
{
    return (int64_t)pace.bytes - music_played_since(pace, pace.start_ns, now_ns);
}

// True when an answer cannot come from a device that plays at its rate. By its answer it has
// played what was written less what it holds, and since the first write no clock plays more
// than its rate and a tenth allow, with a third of a second for its start or its steps: one
// that claims more takes bytes faster than it plays them (ALSA's null device answers 0 at once;
// a pipe read by cat is emptied as soon as it is written). A player reading a FIFO first fills
// a buffer of its own, so it may claim that much more once; a device without a clock claims
// ever more. Nor does a device hold more than was written since it could last have been empty.
static bool music_answer_impossible(const music_pace &pace, int64_t answer, int64_t now_ns)
{
    int64_t could_play = music_played_since(pace, pace.first_ns, now_ns) * music_clock_fast / music_clock_tenths +
                         music_pace_slack(pace);
    if (pace.fifo)
        could_play += (int64_t)pace.rate * music_reader_buffer_s;
    if ((int64_t)pace.written - answer > could_play)
        return true;
    return !pace.fifo && answer > (int64_t)pace.since_empty + music_pace_slack(pace);
}

// What the device holds by its own answer, where that can be so; -1 when there is no answer
// to take. The first impossible answer shows that the device has no clock: from then on it is
// not asked, and the count holds it. An answer no more than the last write says that the
// device had (nearly) run dry: the bound on what it holds starts again from it.
static int64_t music_clock_answer(music_pace &pace, int64_t now_ns)
{
    if (pace.no_clock)
        return -1;
    int64_t answer = music_device_answer(pace);
    if (answer < 0)
        return -1;
    if (music_answer_impossible(pace, answer, now_ns)) {
        pace.no_clock = true;
        return -1;
    }
    if (answer <= (int64_t)pace.last_write) {
        pace.most = std::min(pace.most, (uint64_t)answer);
        pace.since_empty = std::min(pace.since_empty, (uint64_t)answer);
    }
    return answer;
}

// What the device holds and has not yet played. What a pipe or FIFO holds is the kernel's own
// count. Another device's answer is taken where it has a clock, but never above what it can
// hold at the slowest clock since it could last have been empty, and a third of a second more:
// one that claims more would hold the song back. Without an answer it is the count, which
// starts again after each write that found the device full, since a full device holds at most
// its buffer: a card that blocks, even one whose clock runs fast, never waits here.
static int64_t music_pace_held(music_pace &pace, int64_t now_ns)
{
    music_pace_drain(pace, now_ns);
    int64_t answer = music_clock_answer(pace, now_ns);
    if (answer < 0)
        return music_count_held(pace, now_ns);
    return pace.fifo ? answer : std::min(answer, (int64_t)pace.most + music_pace_slack(pace));
}

// A device that blocks is the song's clock: its write waits while its buffer is full, and the
// song follows the card, a little fast or slow as its clock may be. A device that takes bytes
// faster than it plays them (a file, /dev/null, a pipe read by cat, a wrapper that buffers far
// more than asked) would let the song run ahead of what is heard, so before its next request
// the process sleeps while the device holds more than music_lead_limit_ns of sound: until it
// should have played down to that at its rate, and then it asks again, since a card that plays
// slower, a player that reads in bursts or a card that stood for a moment still holds more.
static void music_pace_wait(music_pace &pace)
{
    if (pace.rate == 0 || pace.start_ns == 0)
        return;
    for (;;) {
        int64_t now = music_clock_ns();
        int64_t wake_ns = now + music_pace_held(pace, now) * 1000000000 / (int64_t)pace.rate - music_lead_limit_ns;
        if (wake_ns <= now)
            return;
        timespec until;
        until.tv_sec = wake_ns / 1000000000;
        until.tv_nsec = wake_ns % 1000000000;
        while (music_clock_ns() < wake_ns &&
               clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
}

// Counts a write of length bytes that ended now; found_full when the device was full during it.
static void music_pace_wrote(music_pace &pace, uint32_t length, bool found_full)
{
    if (pace.rate == 0)
        return;
    int64_t now = music_clock_ns();
    if (found_full) {
        pace.start_ns = now;
        pace.bytes = 0;
    } else {
        pace.bytes += length;
    }
    music_pace_drain(pace, now);
    pace.written += length;
    pace.most += length;
    pace.since_empty += length;
    pace.last_write = length;
}

// True when poll calls the device not writable. A card's driver then has no room for a byte,
// and the write that follows waits until it has; PulseAudio's wrapper, a socket, says so before
// most writes, which then return at once. Either way the device held all it takes at the time,
// which bounds what it holds by its buffer; files and /dev/null are always writable.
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
            // Saved first: the check whether the demo is ending makes calls of its own.
            int error = done < 0 ? errno : EIO;
            if (music_demo_is_ending(read_fd))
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
    music_pace pace = music_pace_new(music_device_byte_rate(music_device));
    for (;;) {
        music_pace_wait(pace);
        kill(getppid(), SIGCHLD);
        uint32_t length;
        if (!music_read_all(read_fd, &length, 4) || length == music_pipe_end ||
            length > music_pipe_buffer_size)
            _exit(1);
        if (!music_read_all(read_fd, music_pipe_buffer, length))
            _exit(1);
        if (pace.first_ns == 0)
            pace.start_ns = pace.first_ns = pace.most_ns = music_clock_ns();
        music_pace_wrote(pace, length, music_device_write(music_pipe_buffer, length, read_fd));
    }
}
