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
#include <sys/ioctl.h>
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

// The card played on a thread of its own that takes none of the music's signals. It also
// keeps the most its FIFO held since the test last took that figure.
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
            card_ns = clock.played_ns;
            int held = 0;
            if (ioctl(card.fd, FIONREAD, &held) == 0 && (uint64_t)held > held_most)
                held_most = (uint64_t)held;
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
    // The most the FIFO held since the last call.
    uint64_t take_held_most() { return held_most.exchange(0); }
    dsp_card_clock clock;
    std::atomic<uint64_t> played{0}, silence{0}, held_most{0};
    std::atomic<int64_t> card_ns{0};

private:
    std::atomic<bool> done{false};
    std::thread thread;
};

struct clock_card_case {
    const char *name;
    const char *answer;
    int capacity;           // the FIFO's buffer (dsp_card.h: what it holds)
    uint32_t rate;          // bytes a second the card plays
    const char *odelay;     // how the device answers SNDCTL_DSP_GETODELAY (dsp_fifo.h), or null
    uint32_t own = 0;       // a player's own buffer (dsp_card.h)
    bool paused = false;    // the sound process is stopped for 2 s at 10 s
    int64_t stand_ms = 0;   // the card's clock starts this long after its first byte
    uint32_t gather = 0;    // a layer before the FIFO gathers whole periods of this many bytes
    bool socket = false;    // a socket before the FIFO, as a sound server's OSS wrapper has
    // A card whose answer counts a latency that creeps up runs dry once in the minute, when its
    // answer rises while it is given nothing, and is then taken to hold what the floor says,
    // a clock at the asked rate: the minute may hold this much silence, at whatever time a busy
    // machine puts it, and the card this much more than the bound, as far as the stand-in's
    // clock fell behind that rate.
    int64_t dry_ms = 0;
};

// The wiring of the pacing to real devices; what it decides for every kind of device is tested
// on a simulated clock (pace_model_test.cpp). Where the device answers GETODELAY it is a card,
// and only its answer tells what it holds: a card 2 % slow with a buffer of three seconds, the
// same card starting 0.6 s late, the same answering 0 once at 20 s, and an exact one whose
// sound process is stopped for 2 s at 10 s (it plays its buffer dry meanwhile); an exact card
// whose answer counts half a second of latency beyond what it holds, and one whose latency
// creeps up 10 ms a second (it runs dry once, at about 33 s or later on a busy machine, before
// the rise shows it); a card
// 1.6 % fast behind a
// layer that gathers the writes into periods of 4,096 bytes and answers without them (the
// kernel's OSS layer before an HD Audio card playing 22,050 Hz for 21,700), stopped for 2 s at
// 10 s; a 16-bit card 2 % fast; and a 16-bit one 2 % slow behind a socket, whose buffer holds
// far more than a third of a second, answering the truth of its clock. Behind a plain FIFO the
// sound process reads what the FIFO holds: a player 1.6 % fast that reads the FIFO into 32 KiB
// of its own, which it takes at once when it starts.
const clock_card_case clock_cards[] = {
    {"dsp8_slow_deep_card_odelay", "1\n", 65536, 21266, "fifo"},
    {"dsp8_slow_deep_card_odelay_stands_600ms_at_start", "1\n", 65536, 21266, "fifo", 0, false, 600},
    {"dsp8_slow_deep_card_odelay_answers_0_once", "1\n", 65536, 21266, "fifo_0_at:20000"},
    {"dsp8_exact_deep_card_odelay_paused", "1\n", 65536, 21700, "fifo", 0, true},
    {"dsp8_exact_deep_card_odelay_latency_500ms", "1\n", 65536, 21700, "fifo_plus:10850"},
    {"dsp8_exact_deep_card_odelay_latency_creeps_10ms_a_second", "1\n", 65536, 21700, "fifo_creep:217", 0, false, 0, 0,
     false, 150},
    {"dsp8_fast_card_gathers_4096_paused", "1\n", 8192, 22047, "fifo", 0, true, 0, 4096},
    {"dsp16_fast_deep_card_odelay", "2\n", 65536, 130560, "fifo"},
    {"dsp16_slow_socket_odelay", "2\n", 32768, 125440, "clock:125440", 0, false, 0, 0, true},
    {"dsp8_fast_fifo_player_32k", "1\n", 65536, 22047, nullptr, 32768},
};

constexpr int64_t run_ms = 60000, judged_ms = 20000;
constexpr int64_t pause_at_ms = 10000, pause_ms = 2000;

struct card_result {
    uint64_t played, silence;               // over the whole minute
    uint64_t played_judged, silence_judged; // over its last 20 s
    int64_t card_ms_judged;                 // the card's own time over those 20 s
    uint64_t held_judged;                   // the most the FIFO held over them
    uint64_t held_before, held_after;       // paused: over the second before the stop, and from
                                            // a second after the resume to the last 20 s
    int32_t ok;                             // the device was chosen and the song loaded
};

// One card for a minute, in a process of its own (the music's state is the process's).
card_result play_a_minute(const clock_card_case &c)
{
    card_result r = {};
    if (c.odelay)
        setenv(dsp_fifo_odelay_var, c.odelay, 1);
    if (c.gather)
        setenv(dsp_fifo_gather_var, std::to_string(c.gather).c_str(), 1);
    if (c.socket)
        setenv(dsp_fifo_socket_var, "1", 1);
    signal(SIGCHLD, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    dsp_card card;
    if (!dsp_card_open(card, c.capacity) || dsp_select_device(c.answer) != 1)
        return r;
    std::vector<uint8_t> bytes = held_note_module();
    if (music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}) != 1)
        return r;
    r.ok = 1;
    dsp_card_clock clock{c.rate};
    clock.own = c.own;
    clock.stand_ms = c.stand_ms;
    card_thread player(card, clock);
    music_start(70);
    if (c.paused) {
        dsp_sleep_ms(pause_at_ms - 1000);
        player.take_held_most();
        dsp_sleep_ms(1000);
        r.held_before = player.take_held_most();
        kill(music_sound_pid, SIGSTOP);
        dsp_sleep_ms(pause_ms);
        kill(music_sound_pid, SIGCONT);
        dsp_sleep_ms(1000);
        player.take_held_most();
        dsp_sleep_ms(run_ms - judged_ms - pause_at_ms - pause_ms - 1000);
        r.held_after = player.take_held_most();
    } else {
        dsp_sleep_ms(run_ms - judged_ms);
        player.take_held_most();
    }
    uint64_t played = player.played, silence = player.silence;
    int64_t card_ns = player.card_ns;
    dsp_sleep_ms(judged_ms);
    r.held_judged = player.take_held_most();
    r.played = player.played;
    r.silence = player.silence;
    r.played_judged = r.played - played;
    r.silence_judged = r.silence - silence;
    r.card_ms_judged = (player.card_ns - card_ns) / 1000000;
    music_stop();
    player.stop();
    dsp_card_close(card);
    return r;
}

// The card processes of one test: each is killed and reaped on every way out of it.
struct card_processes {
    std::vector<pid_t> pids;
    std::vector<int> results;
    ~card_processes()
    {
        for (pid_t pid : pids)
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        for (int fd : results)
            close(fd);
    }
};

// Bytes a second that the program mixes for a device answer, and one tick of the held-note
// module (tempo 125: 50 ticks a second).
uint64_t program_rate(const clock_card_case &c)
{
    return c.answer[0] == '1' ? 21700 : 4 * 32000;
}
uint64_t tick_bytes(const clock_card_case &c)
{
    return c.answer[0] == '1' ? 21700 / 50 : 4 * (32000 / 50);
}

// Every card plays for a minute at once, each in a child process: what the sound process takes
// the device to hold must not drift from what the card holds, so over the last 20 s (from 40 s
// on, long after a third of a second of drift, a late start or a pause) the card plays no
// silence beyond one step of its own clock, and its FIFO never holds more than the third of a
// second that the sound process keeps ahead and the tick in its hands. A paused card holds that
// again a second after the resume. A card stand-in that a busy machine ran so late that its clock played no faster than
// the program's rate has shown nothing of a fast card: that row is reported as not made.
TEST(CardClock, CardsWithAClockNeverRunDry)
{
    ASSERT_NE(dlsym(RTLD_DEFAULT, dsp_fifo_marker), nullptr) << "run with the dsp_fifo interposer";
    card_processes cards;
    for (const clock_card_case &c : clock_cards) {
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
        cards.pids.push_back(pid);
        cards.results.push_back(fds[0]);
    }
    std::string not_made;
    for (size_t i = 0; i < cards.pids.size(); i++) {
        const clock_card_case &c = clock_cards[i];
        SCOPED_TRACE(c.name);
        card_result r = {};
        ssize_t got = read(cards.results[i], &r, sizeof r);
        waitpid(cards.pids[i], nullptr, 0);
        cards.pids[i] = -1;
        EXPECT_EQ(got, (ssize_t)sizeof r);
        EXPECT_EQ(r.ok, 1);
        if (got != (ssize_t)sizeof r || r.ok != 1)
            continue;
        // What the stand-in saw of the machine: its clock stands still while its steps come late.
        uint64_t seen_rate = (r.played_judged + r.silence_judged) * 1000 / judged_ms;
        std::string machine = " (the card's clock ran " + std::to_string(r.card_ms_judged) + " ms of the last " +
                              std::to_string(judged_ms) + " ms and played " + std::to_string(seen_rate) +
                              " B/s for its " + std::to_string(c.rate) + "; " + dsp_machine_load() + ")";
        if (c.rate > program_rate(c) && seen_rate <= program_rate(c)) {
            not_made += std::string(" ") + c.name + machine;
            continue;
        }
        uint64_t dry = (uint64_t)c.rate * (uint64_t)c.dry_ms / 1000;
        if (c.dry_ms > 0)
            EXPECT_LE(r.silence, dry + dsp_card_step_bytes(dsp_card_clock{c.rate}))
                << "silence in the minute; " << r.silence_judged << " bytes in its last 20 s" << machine;
        else
            EXPECT_LE(r.silence_judged, dsp_card_step_bytes(dsp_card_clock{c.rate}))
                << r.silence << " bytes of silence in all" << machine;
        EXPECT_GE(r.played_judged, (uint64_t)c.rate * judged_ms / 1000 * 9 / 10)
            << "the card did not play at its rate" << machine;
        // What a layer that gathers holds is in no answer: the card may hold a period more.
        uint64_t held_bound =
            program_rate(c) / 3 + tick_bytes(c) + dsp_card_step_bytes(dsp_card_clock{c.rate}) + c.gather + dry;
        if (!c.socket) {
            EXPECT_LE(r.held_judged, held_bound) << "the song ran ahead of the card" << machine;
        }
        if (c.paused) {
            EXPECT_LE(r.held_after, held_bound) << "after the pause; " << r.held_before << " bytes before it";
        }
    }
    if (!not_made.empty())
        GTEST_SKIP() << "not made, the card stand-in ran too late to be fast:" << not_made;
}

// The left channel of device-ready sound as signed numbers around 0: unsigned 8-bit mono for
// device 1, signed 16-bit little-endian stereo frames for device 2.
std::vector<int> left_samples(const std::vector<uint8_t> &sound, int device)
{
    std::vector<int> out;
    if (device == 1)
        for (uint8_t b : sound)
            out.push_back(b - 128);
    else
        for (size_t i = 0; i + 3 < sound.size(); i += 4)
            out.push_back((int16_t)(sound[i] | sound[i + 1] << 8));
    return out;
}

// Samples per cycle of the held note, from its first to its last rising edge through 0 after
// sample from; 0 when there are fewer than two.
double samples_per_cycle(const std::vector<int> &sound, size_t from)
{
    size_t first = 0, last = 0, edges = 0;
    for (size_t i = from + 1; i < sound.size(); i++)
        if (sound[i - 1] < 0 && sound[i] >= 0) {
            if (edges++ == 0)
                first = i;
            last = i;
        }
    return edges < 2 ? 0 : (double)(last - first) / (double)(edges - 1);
}

struct grant_case {
    const char *name;
    int device;
    int32_t asked, granted;
};

void PrintTo(const grant_case &c, std::ostream *os)
{
    *os << c.name;
}

class GrantedRate : public testing::TestWithParam<grant_case> {};

// A device that grants another rate than the asked one: the mixer runs at the granted rate, a
// tick holds its samples, the card plays that many bytes a second, and the note sounds at the
// pitch that the render at the driver's own rate gives it.
TEST_P(GrantedRate, IsTheMixersRate)
{
    const grant_case &c = GetParam();
    uint32_t frame = c.device == 1 ? 1 : 4;
    setenv(dsp_fifo_rate_var, std::to_string(c.granted).c_str(), 1);
    dsp_card card;
    dsp_prepare_device_test(card, c.device == 1 ? 8192 : 65536);
    ASSERT_EQ(dsp_select_device(c.device == 1 ? "1\n" : "2\n"), 1);
    unsetenv(dsp_fifo_rate_var);
    EXPECT_EQ(sd_dsp_rate, c.granted);
    EXPECT_EQ(sd_mixer_rate, c.granted);
    std::vector<uint8_t> bytes = held_note_module();
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);
    EXPECT_EQ(music_tick_bytes(c.device), frame * (uint32_t)(c.granted / 50));
    pt_tempo = 175;
    EXPECT_EQ(music_tick_bytes(c.device), frame * (uint32_t)(c.granted / 70));
    pt_tempo = 125;

    std::vector<uint8_t> heard;
    dsp_card_clock clock{frame * (uint32_t)c.granted};
    uint64_t silence = 0;
    int64_t card_ms = 0;
    {
        clock.kept = &heard;
        card_thread player(card, clock);
        music_start(70);
        dsp_sleep_ms(2500);
        silence = player.silence;
        card_ms = player.card_ns / 1000000;
        music_stop();
    }
    // What the stand-in saw of the machine: its clock stands still while its steps come late.
    std::string machine = " (the card's clock ran " + std::to_string(card_ms) + " ms of about 2500 ms; " +
                          dsp_machine_load() + ")";
    dsp_card_close(card);

    // The same note rendered at the driver's own rate, as with a device that grants it.
    sd_dsp_rate = c.asked;
    sd_ops.init();
    sd_ops.set_master_volume(64);
    std::vector<uint8_t> again = held_note_module();
    ASSERT_EQ(music_load(asset_mut{again.data(), (uint32_t)again.size()}), 1);
    std::vector<uint8_t> render;
    for (int tick = 0; tick < 100; tick++) {
        uint32_t n = music_play_tick(music_pipe_buffer, c.device);
        render.insert(render.end(), music_pipe_buffer, music_pipe_buffer + n);
    }

    // The card played at the granted rate for about two seconds and found the bytes it wanted.
    EXPECT_GT(heard.size(), 2u * frame * (uint32_t)c.granted) << machine;
    EXPECT_LE(silence, dsp_card_step_bytes(clock)) << machine;
    double heard_hz = c.granted / samples_per_cycle(left_samples(heard, c.device), 1000);
    double render_hz = c.asked / samples_per_cycle(left_samples(render, c.device), 1000);
    EXPECT_NEAR(render_hz / held_note_hz, 1.0, 0.005) << render_hz << " Hz";
    EXPECT_NEAR(heard_hz / render_hz, 1.0, 0.005) << heard_hz << " Hz heard, " << render_hz << " Hz rendered";
}

INSTANTIATE_TEST_SUITE_P(Grants, GrantedRate,
                         testing::Values(grant_case{"dsp8_22050", 1, 21700, 22050},
                                         grant_case{"dsp8_44100", 1, 21700, 44100},
                                         grant_case{"dsp8_48000", 1, 21700, 48000},
                                         grant_case{"dsp16_48000", 2, 32000, 48000},
                                         grant_case{"dsp16_96000", 2, 32000, 96000}),
                         [](const testing::TestParamInfo<grant_case> &i) { return std::string(i.param.name); });

} // namespace
