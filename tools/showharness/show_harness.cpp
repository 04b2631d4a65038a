// The synchronous show: the display, the tick wait and the process exit of the demo are
// replaced; the clock advances one tick per wait through the music system's own timer tick.
#include "tools/showharness/show_harness.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "display/vid.h"
#include "music/music.h"
#include "runtime/demo.h"

namespace {

struct harness_exit {
    int32_t status;
};

const std::function<void(const show_frame &)> *show_on_frame;
uint32_t show_frames;
uint32_t show_esc_tick;
bool show_waited;

}

uint32_t demo_wait_tick()
{
    music_timer_tick();
    show_waited = true;
    demo_last_tick = music_get_ticks();
    return demo_last_tick;
}

void demo_exit(int32_t status)
{
    std::fflush(stdout);
    throw harness_exit{status};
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
    if (*show_on_frame)
        (*show_on_frame)(show_frame{show_frames, music_get_ticks(), music_get_position(), frame});
    show_frames++;
}

// A loop that polls without waiting still lets a tick pass.
int32_t vid_esc_pressed()
{
    if (!show_waited)
        music_timer_tick();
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

    // The timer is armed by the music start but never delivered: the harness ticks it.
    sigset_t alarm, old;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_BLOCK, &alarm, &old);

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
    sigprocmask(SIG_SETMASK, &old, nullptr);
    signal(SIGALRM, SIG_DFL);

    r.frames = show_frames;
    r.ticks = music_get_ticks();
    return r;
}
