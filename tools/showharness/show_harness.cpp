// The synchronous show: the display, the tick wait and the process exit of the demo are
// replaced; the clock advances one tick per wait through the music system's own timer tick.
#include "tools/showharness/show_harness.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include "display/vid.h"
#include "music/music.h"
#include "runtime/demo.h"

namespace {

struct harness_exit {
    int32_t status;
};

struct harness_stop {};

const std::function<void(const show_frame &)> *show_on_frame;
uint32_t show_frames;
uint32_t show_esc_tick;
bool show_waited;
uint64_t show_overhead_ns;
// Set while the harness runs its own code, from the clock reading that began it.
bool show_paused;
uint64_t show_paused_at;

// Opens and closes a stretch of the harness's own work, which show_cpu_ns leaves out.
void show_pause()
{
    show_paused_at = show_thread_ns();
    show_paused = true;
}

void show_resume()
{
    show_overhead_ns += show_thread_ns() - show_paused_at;
    show_paused = false;
}

const char *const show_part_names[show_part_count] = {
    "start wait", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",
    "M", "N", "O", "P", "Q", "R", "S", "T", "U", "still", "closing wipe",
};

// One tick of the clock; with timing on, its cost is the harness's, not the show's.
void show_tick()
{
    if (!show_timed) {
        music_timer_tick();
        return;
    }
    show_pause();
    music_timer_tick();
    show_resume();
}

}

void (*show_on_poll)();
bool show_timed;

uint64_t show_thread_ns()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return (uint64_t)ts.tv_sec * 1000000000u + (uint64_t)ts.tv_nsec;
}

// Within the harness's own work the clock stands at the moment that work began.
uint64_t show_cpu_ns()
{
    return (show_paused ? show_paused_at : show_thread_ns()) - show_overhead_ns;
}

const char *show_part_name(int32_t part)
{
    return part >= 0 && part < show_part_count ? show_part_names[part] : "?";
}

uint32_t demo_wait_tick()
{
    show_tick();
    show_waited = true;
    demo_last_tick = music_get_ticks();
    return demo_last_tick;
}

void demo_exit(int32_t status)
{
    std::fflush(stdout);
    throw harness_exit{status};
}

void show_stop()
{
    throw harness_stop{};
}

int32_t vid_init()
{
    return 1;
}

int32_t vid_open(int32_t, int32_t, int32_t, int32_t)
{
    return 1;
}

void vid_show(const uint32_t *frame)
{
    if (show_timed)
        show_pause();
    if (*show_on_frame)
        (*show_on_frame)(show_frame{show_frames, music_get_ticks(), music_get_position(), frame});
    show_frames++;
    if (show_timed)
        show_resume();
}

// A loop that polls without waiting still lets a tick pass.
int32_t vid_esc_pressed()
{
    if (show_on_poll) {
        if (show_timed)
            show_pause();
        show_on_poll();
        if (show_timed)
            show_resume();
    }
    if (!show_waited)
        show_tick();
    show_waited = false;
    return show_esc_tick && music_get_ticks() >= show_esc_tick;
}

void vid_restore()
{
}

void vid_close()
{
}

show_result show_run(const std::function<void(const show_frame &)> &on_frame, uint32_t esc_tick)
{
    show_on_frame = &on_frame;
    show_frames = 0;
    show_esc_tick = esc_tick;
    show_waited = false;

    // The timer is armed by the music start but never delivered: the harness ticks it. A run
    // that is stopped leaves it armed, so the timer and the action found here are put back at
    // the end.
    sigset_t alarm, old;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_BLOCK, &alarm, &old);
    itimerval saved_timer;
    getitimer(ITIMER_REAL, &saved_timer);
    struct sigaction saved_action;
    sigaction(SIGALRM, nullptr, &saved_action);

    // The sound-device question is answered "0": no device, the timer tick drives the player.
    int saved_in = dup(0);
    int answer[2];
    if (pipe(answer) == 0) {
        (void)!write(answer[1], "0\n", 2);
        close(answer[1]);
        dup2(answer[0], 0);
        close(answer[0]);
    }

    // Standard output is collected in a temporary file.
    std::fflush(stdout);
    int saved_out = dup(1);
    FILE *capture = std::tmpfile();
    dup2(fileno(capture), 1);

    show_result r{};
    try {
        demo_startup();
        demo_timeline();
    } catch (const harness_exit &e) {
        r.status = e.status;
    } catch (const harness_stop &) {
        r.stopped = true;
        show_paused = false;  // a stop from within vid_show skips its show_resume
    }
    std::fflush(stdout);
    dup2(saved_out, 1);
    close(saved_out);
    dup2(saved_in, 0);
    close(saved_in);

    std::rewind(capture);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, capture)) > 0)
        r.output.append(buf, n);
    std::fclose(capture);

    // Drop the alarms that piled up while blocked.
    signal(SIGALRM, SIG_IGN);
    setitimer(ITIMER_REAL, &saved_timer, nullptr);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    sigaction(SIGALRM, &saved_action, nullptr);

    r.frames = show_frames;
    r.ticks = music_get_ticks();
    return r;
}
