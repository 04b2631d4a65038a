// The song follows the card's own clock: cards that play a little faster than the rate asked
// for never run dry, and a device that grants another rate gets the song mixed at that rate.
// /dev/dsp is a FIFO read by the test (the dsp_fifo interposer) on the card's own clock
// (dsp_card_step), answering SNDCTL_DSP_GETODELAY or not, granting a rate or not.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "music/music.h"
#include "music/pt.h"
#include "sound/sd.h"
#include "tests/music/dsp_card.h"
#include "tests/music/dsp_fifo.h"
#include "tests/music/test_module.h"

namespace {

// A module whose one note, a looped square wave of 32 sample bytes a cycle, sounds for ever:
// 7,093,789.2 / (2 * 428) / 32 = 258.97 Hz.
constexpr double held_note_hz = 7093789.2 / (2 * 428) / 32;

std::vector<uint8_t> held_note_module()
{
    test_module m = tm_new(4, "M.K.", 1);
    tm_instrument(m, 1, 64, 0, 64, 0, 64);
    for (size_t i = 0; i < m.samples[1].size(); i++)
        m.samples[1][i] = (uint8_t)(i % 32 < 16 ? 100 : -100);
    tm_note(m, 0, 0, 0, 428, 1);
    return tm_bytes(m);
}

// The card played on a thread of its own that takes none of the music's signals.
class card_thread {
public:
    card_thread(dsp_card &card, dsp_card_clock clock_) : clock(clock_), thread([this, &card] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        while (!done) {
            dsp_card_step(card, clock);
            played = clock.played;
            silence = clock.silence;
            usleep(1000);
        }
    }) {}
    ~card_thread() { stop(); }
    void stop()
    {
        done = true;
        if (thread.joinable())
            thread.join();
    }
    dsp_card_clock clock;
    std::atomic<uint64_t> played{0}, silence{0};

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

struct fast_card_case {
    const char *name;
    const char *answer;
    int capacity;       // the FIFO's buffer (dsp_card.h: what it holds)
    uint32_t rate;      // bytes a second the card plays
    bool odelay;        // the device answers SNDCTL_DSP_GETODELAY
};

// 1.6 % fast at 8 bits (what a device that plays 22,050 Hz for 21,700 does), 2 % at 16 bits;
// and cards at the asked rate that answer GETODELAY, which paces by what they hold. Each
// buffer holds a few hundred milliseconds (8,060 bytes at 8 bits, 29,248 at 16), so that only
// the program's own pacing, and not a busy machine's scheduling of it, can run a card dry.
const fast_card_case fast_cards[] = {
    {"dsp8_fast_fifo", "1\n", 8192, 22047, false},
    {"dsp8_fast_odelay", "1\n", 8192, 22047, true},
    {"dsp16_fast_fifo", "2\n", 32768, 130560, false},
    {"dsp16_fast_odelay", "2\n", 32768, 130560, true},
    {"dsp8_exact_odelay", "1\n", 8192, 21700, true},
    {"dsp16_exact_odelay", "2\n", 32768, 128000, true},
};

constexpr int64_t run_ms = 60000, judged_ms = 20000;

struct card_result {
    uint64_t played, silence;               // over the whole minute
    uint64_t played_judged, silence_judged; // over its last 20 s
    int32_t ok;                             // the device was chosen and the song loaded
};

// One card for a minute, in a process of its own (the music's state is the process's).
card_result play_a_minute(const fast_card_case &c)
{
    card_result r = {};
    if (c.odelay)
        setenv(dsp_fifo_odelay_var, "1", 1);
    signal(SIGCHLD, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    dsp_card card;
    if (!dsp_card_open(card, c.capacity) || dsp_select_device(c.answer) != 1)
        return r;
    std::vector<uint8_t> bytes = held_note_module();
    if (music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}) != 1)
        return r;
    r.ok = 1;
    card_thread player(card, dsp_card_clock{c.rate});
    music_start(70);
    dsp_sleep_ms(run_ms - judged_ms);
    uint64_t played = player.played, silence = player.silence;
    dsp_sleep_ms(judged_ms);
    r.played = player.played;
    r.silence = player.silence;
    r.played_judged = r.played - played;
    r.silence_judged = r.silence - silence;
    music_stop();
    player.stop();
    dsp_card_close(card);
    return r;
}

// Every card plays for a minute at once, each in a child process: the sound process's count of
// what the device holds must not drift with the card's clock, so over the last 20 s (from 40 s
// on, long after a third of a second of drift) the card plays no silence beyond one step of its
// own clock, and plays on at its own rate.
TEST(CardClock, FastCardsNeverRunDry)
{
    ASSERT_NE(dlsym(RTLD_DEFAULT, dsp_fifo_marker), nullptr) << "run with the dsp_fifo interposer";
    std::vector<pid_t> children;
    std::vector<int> results;
    for (const fast_card_case &c : fast_cards) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            card_result r = play_a_minute(c);
            _exit(write(fds[1], &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1);
        }
        close(fds[1]);
        children.push_back(pid);
        results.push_back(fds[0]);
    }
    for (size_t i = 0; i < children.size(); i++) {
        const fast_card_case &c = fast_cards[i];
        SCOPED_TRACE(c.name);
        card_result r = {};
        ssize_t got = read(results[i], &r, sizeof r);
        close(results[i]);
        int status = 0;
        waitpid(children[i], &status, 0);
        ASSERT_EQ(got, (ssize_t)sizeof r);
        ASSERT_EQ(r.ok, 1);
        EXPECT_LE(r.silence_judged, dsp_card_step_bytes(dsp_card_clock{c.rate}))
            << r.silence << " bytes of silence in all";
        EXPECT_GE(r.played_judged, (uint64_t)c.rate * judged_ms / 1000 * 9 / 10)
            << "the card did not play at its rate";
    }
}

// Samples per cycle of the held note in 8-bit unsigned sound, from its first to its last
// rising edge through the middle; 0 when there are fewer than two.
double samples_per_cycle(const std::vector<uint8_t> &sound, size_t from)
{
    size_t first = 0, last = 0, edges = 0;
    for (size_t i = from + 1; i < sound.size(); i++)
        if (sound[i - 1] < 128 && sound[i] >= 128) {
            if (edges++ == 0)
                first = i;
            last = i;
        }
    return edges < 2 ? 0 : (double)(last - first) / (double)(edges - 1);
}

// A device that grants 22,050 Hz when asked for 21,700: the mixer runs at 22,050, a tick is
// 22,050 / 50 samples, and the note sounds at the pitch that the render at 21,700 gives it.
TEST(CardClock, GrantedRateIsTheMixersRate)
{
    setenv(dsp_fifo_rate_var, "22050", 1);
    dsp_card card;
    dsp_prepare_device_test(card, 8192);
    ASSERT_EQ(dsp_select_device("1\n"), 1);
    unsetenv(dsp_fifo_rate_var);
    EXPECT_EQ(sd_dsp_rate, 22050);
    EXPECT_EQ(sd_mixer_rate, 22050);
    std::vector<uint8_t> bytes = held_note_module();
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);
    EXPECT_EQ(music_tick_bytes(1), 22050u / 50);
    pt_tempo = 175;
    EXPECT_EQ(music_tick_bytes(1), 22050u / 70);
    pt_tempo = 125;

    std::vector<uint8_t> heard;
    {
        dsp_card_clock clock{22050};
        clock.kept = &heard;
        card_thread player(card, clock);
        music_start(70);
        dsp_sleep_ms(2500);
        music_stop();
    }
    dsp_card_close(card);

    // The same note rendered at the driver's own rate, as with a device that grants it.
    sd_dsp_rate = 21700;
    sd_ops.init();
    sd_ops.set_master_volume(64);
    std::vector<uint8_t> again = held_note_module();
    ASSERT_EQ(music_load(asset_mut{again.data(), (uint32_t)again.size()}), 1);
    std::vector<uint8_t> render;
    for (int tick = 0; tick < 100; tick++) {
        uint32_t n = music_play_tick(music_pipe_buffer, 1);
        render.insert(render.end(), music_pipe_buffer, music_pipe_buffer + n);
    }

    ASSERT_GT(heard.size(), 22050u);
    double heard_hz = 22050 / samples_per_cycle(heard, 1000);
    double render_hz = 21700 / samples_per_cycle(render, 1000);
    EXPECT_NEAR(render_hz / held_note_hz, 1.0, 0.005) << render_hz << " Hz";
    EXPECT_NEAR(heard_hz / render_hz, 1.0, 0.005) << heard_hz << " Hz heard, " << render_hz << " Hz rendered";
}

} // namespace
