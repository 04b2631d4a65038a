// Start and stop of the sound process and its pipe, and the feed: one tick of audio a request.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/soundcard.h>
#include <sys/wait.h>
#include <unistd.h>

#include "music/music.h"
#include "music/music_sync.h"
#include "music/pt.h"
#include "sound/sd.h"

uint8_t music_pipe_buffer[music_pipe_buffer_size];
int32_t music_pipe_fd = -1;
std::atomic<int32_t> music_sound_pid{-1};
std::atomic<int32_t> music_sound_status{0};
int32_t music_device_spare_fd = -1;

static struct sigaction music_saved_child_action;
static struct sigaction music_saved_pipe_action;

// Output rates of the two /dev/dsp drivers.
static constexpr int32_t music_rate_8bit = 21700;
static constexpr int32_t music_rate_16bit = 32000;

int32_t music_device_rate(int32_t device)
{
    if (sd_dsp_rate > 0)
        return sd_dsp_rate;
    return device == 1 ? music_rate_8bit : music_rate_16bit;
}

// Writes all bytes, going on after a partial write; gives up on an error.
static void music_write_all(int fd, const void *data, uint32_t length)
{
    const uint8_t *p = (const uint8_t *)data;
    while (length > 0) {
        ssize_t done = write(fd, p, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        p += done;
        length -= (uint32_t)done;
    }
}

// Samples per tick: the rate over the ticks a second that the tempo gives (tempo * 2 / 5),
// both divisions truncating. Device 2 sends four bytes a stereo frame.
uint32_t music_tick_bytes(int32_t device)
{
    int32_t ticks_per_second = pt_tempo * 2 / 5;
    uint32_t samples = (uint32_t)(music_device_rate(device) / ticks_per_second);
    return device == 1 ? samples : 4u * samples;
}

// The length is taken after the player's tick, so a tick that sets a new tempo is already
// mixed at its size.
uint32_t music_play_tick(uint8_t *out, int32_t device)
{
    pt_tick();
    music_sync_dispatch();
    uint32_t length = music_tick_bytes(device);
    if (device == 1)
        sd_mix_tick_mono(out, (int32_t)length, 0);
    else
        sd_mix_tick_stereo(out, (int32_t)(length / 4), 1);
    return length;
}

// Reaps the sound process if it has ended; true when it has (or is no child of ours any more).
static bool music_sound_reaped(pid_t pid)
{
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
        music_sound_status = status;
        return true;
    }
    return done < 0 && errno == ECHILD;
}

// The SIGCHLD handler: answers one request of the sound process with one message. A sound
// process that has ended (killed, or dead on a device error) asks for nothing more: it is
// reaped, and with music_device 0 the tick timer drives the player from then on, so the song
// plays on in silence. Only the device, pid and status words change.
void music_feed_child(int)
{
    int saved_errno = errno;
    int32_t device = music_device;
    pid_t pid = music_sound_pid;
    if (device != 0 && pid > 0 && music_sound_reaped(pid)) {
        music_sound_pid = -1;
        music_device = 0;
    } else if (device != 0) {
        uint32_t length = music_play_tick(music_pipe_buffer, device);
        music_write_all(music_pipe_fd, &length, 4);
        music_write_all(music_pipe_fd, music_pipe_buffer, length);
    }
    errno = saved_errno;
}

static void music_set_action(int signal_number, void (*handler)(int), int flags,
                             struct sigaction *saved)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, saved);
}

// Without a pipe or a sound process the music goes on as with no device: the timer drives the
// player, and nothing is written to a pipe that has no reader.
static void music_sound_abandon()
{
    sigaction(SIGCHLD, &music_saved_child_action, nullptr);
    sigaction(SIGPIPE, &music_saved_pipe_action, nullptr);
    sd_ops.stop();
    sd_ops.close();
    music_device = 0;
    music_pipe_fd = -1;
    music_sound_pid = -1;
}

// SIGCHLD has no SA_RESTART. SIGPIPE is ignored while the sound process runs, so a sound
// process that died early leaves failed writes behind instead of killing the demo.
static void music_sound_start()
{
    music_set_action(SIGCHLD, music_feed_child, 0, &music_saved_child_action);
    music_set_action(SIGPIPE, SIG_IGN, 0, &music_saved_pipe_action);
    int fds[2];
    if (pipe(fds) != 0) {
        music_sound_abandon();
        return;
    }
    // Set before the fork: the first request can come before fork returns in the demo.
    music_pipe_fd = fds[1];
    // SIGCHLD waits until the pid is known, so the handler can tell a sound process that ended
    // at once from a request.
    sigset_t child, saved_mask;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &saved_mask);
    pid_t demo = getpid();
    // Kept by the sound process only, for a wrapper that closes the device in a forked child.
    music_device_spare_fd = dup(sd_dsp_fd);
    pid_t pid = fork();
    if (pid == 0) {
        // The sound process ends with the demo however the demo ends, by a signal too, SIGKILL
        // included, which no handler of the demo sees. A demo that ended before the request was
        // made has left the process to another parent already.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != demo)
            _exit(1);
        sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
        close(fds[1]);
        music_sound_process(fds[0]);
    }
    if (pid > 0)
        music_sound_pid = pid;
    sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
    close(fds[0]);
    if (music_device_spare_fd >= 0)
        close(music_device_spare_fd);
    music_device_spare_fd = -1;
    if (pid < 0) {
        close(fds[1]);
        music_sound_abandon();
    }
}

void music_start(int32_t hz)
{
    music_tick_count = 0;
    if (music_device != 0)
        music_sound_start();
    music_timer_start(hz, music_timer_tick);
}

static int64_t music_now_ms()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// Waits at most ms milliseconds for the sound process to end and reaps it; true once it is.
static bool music_reap_within(pid_t pid, int32_t ms)
{
    int64_t deadline = music_now_ms() + ms;
    for (;;) {
        if (music_sound_reaped(pid))
            return true;
        if (music_now_ms() >= deadline)
            return false;
        timespec step = {0, 2000000};
        nanosleep(&step, nullptr);
    }
}

// The sound process reads the end message and ends, unless the device holds it in a write
// that does not return: then it is killed after a short wait. A process that even SIGKILL
// cannot end at once (stuck inside the device's driver) is left to init, which reaps it when
// it ends; the demo does not wait for it any longer.
static void music_sound_end()
{
    pid_t pid = music_sound_pid;
    if (pid > 0 && !music_reap_within(pid, music_stop_wait_ms)) {
        kill(pid, SIGKILL);
        music_reap_within(pid, music_stop_wait_ms);
    }
    music_sound_pid = -1;
}

// Drops what the device holds and has not played yet; a device that takes no such call is
// left as it is. A card stops at once instead of playing its buffer out. PulseAudio's OSS
// wrapper empties its socket and its stream: asked for a latency (PULSE_LATENCY_MSEC), its
// stream can stay short of the amount at which it starts playing while it takes nothing more
// from the socket, so the socket stays full, a sound process's write to it never returns, and
// the wrapper's close, which waits until the socket is empty and the stream has played, would
// never return either.
static void music_device_discard()
{
    int unused = 0;
    if (sd_dsp_fd >= 0)
        ioctl(sd_dsp_fd, SNDCTL_DSP_RESET, &unused);
}

// At the show's own end the sound process plays the ticks it was sent and reads the end message,
// and the device then plays what it holds. This waits for both while the device's answer moves
// (a card that plays, a sound process that still writes), and for no longer than what the device
// held when the sound process ended takes to play, and a margin. True when the sound process has
// ended and the device holds nothing more. False, at once, for a device that says nothing, and
// once an answer stands: a card that has stopped, a wrapper asked for a latency whose stream never
// starts and whose full socket holds the sound process in its write.
static bool music_device_play_out(pid_t pid, int32_t device)
{
    bool fifo = music_device_fifo();
    int64_t now = music_now_ms();
    int64_t until = now + music_play_out_most_ms, moved = now;
    int64_t last = music_device_answer(fifo);
    bool ended = false;
    while (last >= 0 && now - moved < music_play_out_stand_ms && now < until) {
        if (!ended && music_sound_reaped(pid)) {
            ended = true;
            music_sound_pid = -1;
            until = std::min(until, now + last * 1000 / (int64_t)music_device_byte_rate(device) + music_play_out_margin_ms);
        }
        if (ended && last == 0)
            return true;
        timespec step = {0, 2000000};
        nanosleep(&step, nullptr);
        int64_t held = music_device_answer(fifo);
        now = music_now_ms();
        if (held != last)
            moved = now;
        last = held;
    }
    return false;
}

// The SIGCHLD action goes back before the end message, so neither a late request nor the
// ending sound process can run the feed into a pipe without reader. The end message is written
// without blocking: a full pipe (a sound process stuck at its device) gets none, and is killed.
// At the show's own end (play_out) the device plays what it holds first, so that the song is
// heard to its last tick, and a device that played it out is closed as it is. Otherwise, at Esc
// or after a play-out that could not finish, the device is emptied before the wait, which frees
// a sound process held in a write to a wrapper's full socket to read the end message, and again
// after the sound process has ended, so that the driver's close finds nothing to play and
// nothing that could still fill it; the close comes last, since a wrapper's close waits for its
// socket to drain. A sound process that ended during the show was reaped then and has
// music_device 0; its driver and pipe are closed here all the same.
void music_stop(bool play_out)
{
    if (music_pipe_fd < 0) {
        music_timer_stop();
        return;
    }
    sigaction(SIGCHLD, &music_saved_child_action, nullptr);
    fcntl(music_pipe_fd, F_SETFL, fcntl(music_pipe_fd, F_GETFL) | O_NONBLOCK);
    music_write_all(music_pipe_fd, &music_pipe_end, 4);
    music_timer_stop();
    int32_t device = music_device;
    pid_t pid = music_sound_pid;
    if (!play_out || device == 0 || pid <= 0 || !music_device_play_out(pid, device)) {
        music_device_discard();
        music_sound_end();
        music_device_discard();
    }
    sd_ops.stop();
    sd_ops.close();
    close(music_pipe_fd);
    music_pipe_fd = -1;
    sigaction(SIGPIPE, &music_saved_pipe_action, nullptr);
}
