// The real program with a sound device: /dev/dsp is a FIFO (through the dsp_fifo interposer)
// that the test reads at the 8-bit card's pace, stops reading, or whose sound process it kills;
// or a device that fails, takes every byte at once, or is closed in the sound process.
// The test adopts orphans (a child subreaper), so a sound process left behind by the program
// would come to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/music/dsp_card.h"
#include "tests/music/dsp_fifo.h"
#include "tests/music/show_program.h"

namespace {

constexpr uint32_t card_rate_8bit = 21700;
// One tick of the built-in song (tempo 175) on the 8-bit device.
constexpr uint32_t tick_bytes_8bit = 310;

// The lines of standard error that speak of the sound.
std::string sound_lines(const std::string &errors);

class ShowWithCard : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        signal(SIGPIPE, SIG_IGN);
        signal(SIGCHLD, SIG_DFL);
        ASSERT_TRUE(dsp_card_open(card));
    }
    void TearDown() override
    {
        show_end(show);
        dsp_card_close(card);
    }

    // The program with the 8-bit device and the 320x240 grey mode.
    void start(const std::vector<std::string> &env = {})
    {
        ASSERT_TRUE(show_start(show, VORTA_PATH, DSP_FIFO_LIB, "1\n2\n", card.dir + "/errors", env));
    }

    // Collects standard output until ms after the start, the card playing or not.
    void run_until(int64_t ms, bool card_plays)
    {
        if (load_start < 0)
            getloadavg(&load_start, 1);
        int64_t last = dsp_now_ms();
        while (last - show.started_ms < ms) {
            show_collect(show, 5);
            if (card_plays)
                dsp_card_play(card, card_rate);
            int64_t now = dsp_now_ms();
            longest_step_ms = std::max(longest_step_ms, now - last);
            last = now;
        }
    }

    // What the test saw of the machine, for the message of a check that real time decides: a
    // busy machine shows in its own loop of 5 ms steps coming late, and in the load.
    std::string machine() const
    {
        double load_now = 0;
        getloadavg(&load_now, 1);
        char line[200];
        std::snprintf(line, sizeof line,
                      " (the test's own 5 ms steps took up to %lld ms; load average %.1f at the start, %.1f "
                      "now, %ld cores)",
                      (long long)longest_step_ms, load_start, load_now, sysconf(_SC_NPROCESSORS_ONLN));
        return line;
    }

    // No process left behind: every orphan would have come to this subreaper.
    void expect_no_process_left()
    {
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }

    dsp_card card;
    uint32_t card_rate = card_rate_8bit;    // bytes a second that run_until plays
    int64_t longest_step_ms = 0;            // the longest step of run_until's loop
    double load_start = -1;                 // the one-minute load average as run_until began
    show_program show;
};

class StoppedCard : public ShowWithCard, public testing::WithParamInterface<int> {};

// A card that stops taking bytes holds the sound process in its write (a FIFO of one page),
// and a paused player whose FIFO of 64 KiB holds a third of a second holds it in its wait: Esc
// still ends the program with the farewell of the running part well within a second, and
// nothing is left.
TEST_P(StoppedCard, EscEndsTheShow)
{
    ASSERT_GE(fcntl(card.fd, F_SETPIPE_SZ, GetParam()), GetParam());
    start();
    run_until(1500, true);
    std::vector<pid_t> sound = children_of(show.pid);
    ASSERT_EQ(sound.size(), 1u);
    uint64_t played = card.played;
    run_until(2500, false);
    int64_t took = show_quit(show);
    EXPECT_GT(played, 0u);
    EXPECT_LT(took, 1000) << machine();
    EXPECT_EQ(show.status, 1);
    std::string line = show_last_line(show);
    EXPECT_TRUE(line == "Meinaan, sano." || line == "Juu-sano.") << show.text;
    expect_no_process_left();
}

INSTANTIATE_TEST_SUITE_P(Fifos, StoppedCard, testing::Values(dsp_card_capacity_8bit, 65536),
                         [](const testing::TestParamInfo<int> &i) { return "fifo_" + std::to_string(i.param); });

// A sound process killed early in the show is reaped at once, and the song goes on at the
// timer's rate: an Esc 24 s after the start (17 to 24 s of music, part C, which runs from 14.6
// to 36.6 s) gives that part's farewell, not the one of the part in which the sound ended.
TEST_F(ShowWithCard, ShowOutlivesItsSoundProcess)
{
    start();
    run_until(3000, true);
    std::vector<pid_t> sound = children_of(show.pid);
    ASSERT_EQ(sound.size(), 1u);
    ASSERT_EQ(kill(sound[0], SIGKILL), 0);
    run_until(3500, true);
    // Reaped: not even a zombie entry is left.
    EXPECT_NE(access(("/proc/" + std::to_string(sound[0])).c_str(), F_OK), 0);
    EXPECT_TRUE(children_of(show.pid).empty());
    run_until(24000, true);
    int64_t took = show_quit(show);
    EXPECT_LT(took, 1000) << machine();
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show_last_line(show), "Kuin kaunis Jurmala") << show.text << machine();
    expect_no_process_left();
}

// A player that reads the 64 KiB FIFO for 3 s, stops, and leaves at 4 s while the FIFO holds a
// third of a second: within a second the sound process ends with the broken pipe on standard
// error, and the show goes on in time on the tick timer (an Esc 12 s after the start gives the
// farewell of part B, 7.3 to 14.6 s of music).
TEST_F(ShowWithCard, AReaderThatLeavesEndsTheSoundNotTheShow)
{
    ASSERT_GE(fcntl(card.fd, F_SETPIPE_SZ, 65536), 65536);
    start();
    run_until(3000, true);
    run_until(4000, false);
    close(card.fd);
    card.fd = -1;
    int64_t left_ms = dsp_now_ms();
    const std::string broken = "vorta: the show goes on without sound: cannot write to /dev/dsp: Broken pipe\n";
    while (sound_lines(show_errors(show)).empty() && dsp_now_ms() - left_ms < 3000)
        run_until(dsp_now_ms() - show.started_ms + 10, false);
    int64_t took_ms = dsp_now_ms() - left_ms;
    EXPECT_EQ(sound_lines(show_errors(show)), broken);
    EXPECT_LT(took_ms, 1000) << machine();
    run_until(12000, false);
    EXPECT_TRUE(children_of(show.pid).empty()) << "the sound process is still there";
    int64_t took = show_quit(show);
    EXPECT_LT(took, 1000) << machine();
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show_last_line(show), "Juu-pati.") << show.text << machine();
    expect_no_process_left();
}

class SignalToShow : public ShowWithCard, public testing::WithParamInterface<int> {};

// However the demo ends, its sound process ends with it, also when it is held in a write to a
// card that has stopped and when the demo's own handlers never run (SIGKILL). The sound process
// comes to this subreaper when the demo ends; it must be gone (and is reaped here) within 1 s.
TEST_P(SignalToShow, NoProcessOfTheDemoIsLeft)
{
    int signal_number = GetParam();
    start();
    run_until(1500, true);
    std::vector<pid_t> sound = children_of(show.pid);
    ASSERT_EQ(sound.size(), 1u);
    // The card stops: its buffer fills, then stays as it is, the sound process held in its write.
    run_until(2000, false);
    int queued = -1, queued_later = -2;
    ioctl(card.fd, FIONREAD, &queued);
    run_until(2500, false);
    ioctl(card.fd, FIONREAD, &queued_later);
    EXPECT_GT(queued, 0);
    EXPECT_EQ(queued, queued_later) << "the card's buffer still changes: the device is not stalled";

    ASSERT_EQ(kill(show.pid, signal_number), 0);
    int64_t sent = dsp_now_ms();
    int status = 0;
    pid_t demo = show.pid;
    while (waitpid(demo, &status, WNOHANG) == 0 && dsp_now_ms() - sent < 1000)
        usleep(1000);
    bool demo_ended = access(("/proc/" + std::to_string(demo)).c_str(), F_OK) != 0;
    // Whatever has ended by 1 s after the signal is reaped; nothing may still run.
    while (dsp_now_ms() - sent < 1000)
        usleep(1000);
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    EXPECT_TRUE(demo_ended) << "the demo still runs 1 s after signal " << signal_number;
    if (demo_ended) {
        show.pid = -1;
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal_number);
    }
    EXPECT_TRUE(children_of(getpid()).empty()) << "a process of the demo outlived it by 1 s";
    EXPECT_NE(access(("/proc/" + std::to_string(sound[0])).c_str(), F_OK), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalToShow, testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL),
                         [](const testing::TestParamInfo<int> &i) { return std::string(sigabbrev_np(i.param)); });

// Devices that do not pace the song as a card does. Each time, Esc 9 s after the answers gives
// the farewell of part B (7.3 to 14.6 s of music): the song kept to real time. A device whose
// writes fail ends the sound process with one line on standard error and the timer carries
// the song on; one that takes every byte at once (a file, a pipe read by cat) is held to real
// time by the sound process, whatever it answers when asked what it holds (nothing, 0 at once
// as ALSA's null device, -1, far more than it was given, or the truth of a card without end);
// one whose descriptor is closed in the sound process (as PulseAudio's OSS wrapper does) is
// played through the second descriptor the demo made for it, at the card's pace.
struct device_case {
    const char *name;
    const char *fail;           // MUSIC_DSP_FAIL, or null
    bool takes_every_byte;      // the device is a plain file
    bool read_by_cat;           // the device is a FIFO of 64 KiB read as fast as bytes come
    bool closed_in_child;       // MUSIC_DSP_CHILD_CLOSES
    const char *sound_errors;   // what standard error says about the sound
    const char *odelay;         // MUSIC_DSP_ODELAY: how it answers SNDCTL_DSP_GETODELAY, or null
};

void PrintTo(const device_case &c, std::ostream *os)
{
    *os << c.name;
}

class ShowWithDevice : public ShowWithCard, public testing::WithParamInterface<device_case> {
protected:
    void TearDown() override
    {
        if (!file.empty())
            unlink(file.c_str());
        ShowWithCard::TearDown();
    }
    std::string file;
};

// The lines of standard error that speak of the sound.
std::string sound_lines(const std::string &errors)
{
    std::string out;
    size_t start = 0;
    while (start < errors.size()) {
        size_t end = errors.find('\n', start);
        end = end == std::string::npos ? errors.size() : end + 1;
        std::string line = errors.substr(start, end - start);
        if (line.find("sound") != std::string::npos || line.find("/dev/dsp") != std::string::npos)
            out += line;
        start = end;
    }
    return out;
}

TEST_P(ShowWithDevice, SongKeepsRealTime)
{
    const device_case &c = GetParam();
    std::vector<std::string> env;
    if (c.fail)
        env.push_back(std::string(dsp_fifo_fail_var) + "=" + c.fail);
    if (c.closed_in_child)
        env.push_back(std::string(dsp_fifo_child_closes_var) + "=1");
    if (c.odelay)
        env.push_back(std::string(dsp_fifo_odelay_var) + "=" + c.odelay);
    if (c.read_by_cat) {
        ASSERT_GE(fcntl(card.fd, F_SETPIPE_SZ, 65536), 65536);
        card_rate = 1u << 30;
    }
    if (c.takes_every_byte) {
        file = card.dir + "/device";
        int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        close(fd);
        env.push_back(std::string(dsp_fifo_var) + "=" + file);
    }
    start(env);
    run_until(9000, true);
    int64_t took = show_quit(show);
    // How long the demo ran, from its start to its exit: the sound's first write came later.
    uint64_t ran_ms = (uint64_t)(dsp_now_ms() - show.started_ms);
    EXPECT_LT(took, 1000) << machine();
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show_last_line(show), "Juu-pati.")
        << show.text.substr(show.text.size() > 200 ? show.text.size() - 200 : 0) << machine();
    EXPECT_EQ(sound_lines(show_errors(show)), c.sound_errors);
    if (c.takes_every_byte) {
        // At most a third of a second and a tick ahead of the time the demo ran (Esc comes
        // after 9 s, and a busy machine may take some milliseconds more to end the show), and
        // not far behind.
        struct stat st;
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_LE((uint64_t)st.st_size,
                  ran_ms * card_rate_8bit / 1000 + card_rate_8bit / 3 + tick_bytes_8bit);
        EXPECT_GE((uint64_t)st.st_size, 8 * card_rate_8bit) << machine();
    }
    if (c.read_by_cat) {
        EXPECT_LE(card.played, ran_ms * card_rate_8bit / 1000 + card_rate_8bit / 3 + tick_bytes_8bit);
        EXPECT_GE(card.played, 8 * card_rate_8bit) << machine();
    }
    if (c.closed_in_child) {
        EXPECT_GE(card.played, 8 * card_rate_8bit) << "the card heard too little" << machine();
    }
    if (c.fail) {
        EXPECT_EQ(card.played, 0u);
    }
    expect_no_process_left();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ShowWithDevice,
    testing::Values(
        device_case{"writes_fail", "5", false, false, false,
                    "vorta: the show goes on without sound: cannot write to /dev/dsp: Input/output error\n", nullptr},
        device_case{"takes_every_byte", nullptr, true, false, false, "", nullptr},
        device_case{"takes_every_byte_answers_0", nullptr, true, false, false, "", "0"},
        device_case{"takes_every_byte_answers_nothing", nullptr, true, false, false, "", "nothing"},
        device_case{"takes_every_byte_answers_minus_1", nullptr, true, false, false, "", "-1"},
        device_case{"takes_every_byte_answers_too_much", nullptr, true, false, false, "", "100000000"},
        device_case{"takes_every_byte_answers_the_truth", nullptr, true, false, false, "", "clock:21700"},
        device_case{"read_by_cat", nullptr, false, true, false, "", nullptr},
        device_case{"closed_in_sound_process", nullptr, false, false, true, "", nullptr}),
    [](const testing::TestParamInfo<device_case> &i) { return std::string(i.param.name); });

// A /dev/dsp that cannot be opened, or that grants what the program cannot play (a format or
// channels other than the driver's, a rate outside what the tick buffers hold): the failure
// line on standard output as always, and on standard error why: with a pointer to the README's
// way through a desktop's sound server when there is no device at all, or naming what was
// asked and what was granted. Not a byte reaches the card. One grant stands for all here: the
// drivers' own tests refuse each kind of grant with its line.
struct unusable_case {
    const char *name;
    const char *answer;
    const char *device;                 // under the card's folder; null: the card's FIFO
    std::vector<std::string> grants;    // the interposer's variables
    const char *errors;
};

void PrintTo(const unusable_case &c, std::ostream *os)
{
    *os << c.name;
}

class ShowWithUnusableDevice : public ShowWithCard, public testing::WithParamInterface<unusable_case> {};

TEST_P(ShowWithUnusableDevice, SaysWhyOnStandardError)
{
    const unusable_case &c = GetParam();
    std::vector<std::string> env = c.grants;
    if (c.device)
        env.push_back(std::string(dsp_fifo_var) + "=" + card.dir + "/" + c.device);
    ASSERT_TRUE(show_start(show, VORTA_PATH, DSP_FIFO_LIB, c.answer, card.dir + "/errors", env));
    while (dsp_now_ms() - show.started_ms < 10000 && show_collect(show, 100)) {
    }
    int status = 0;
    ASSERT_EQ(waitpid(show.pid, &status, 0), show.pid);
    show.pid = -1;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(show_last_line(show), "Sound device failure. Exiting.");
    EXPECT_EQ(show_errors(show), c.errors);
    int queued = -1;
    EXPECT_EQ(ioctl(card.fd, FIONREAD, &queued), 0);
    EXPECT_EQ(queued, 0) << "bytes were written to the device";
    expect_no_process_left();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ShowWithUnusableDevice,
    testing::Values(
        unusable_case{"missing", "2\n", "none", {},
                      "vorta: cannot open /dev/dsp: No such file or directory\n"
                      "vorta: no OSS device; to play through a desktop's sound server, see "
                      "\"Watching and hearing it\" in the README\n"},
        unusable_case{"a_folder", "2\n", ".", {}, "vorta: cannot open /dev/dsp: Is a directory\n"},
        unusable_case{"dsp8_signed_16bit_stereo", "1\n", nullptr,
                      {"MUSIC_DSP_FORMAT=16", "MUSIC_DSP_STEREO=1", "MUSIC_DSP_RATE=22050"},
                      "vorta: /dev/dsp grants signed 16-bit stereo at 22,050 Hz; the 8-bit device needs unsigned "
                      "8-bit mono: answer 2\n"}),
    [](const testing::TestParamInfo<unusable_case> &i) { return std::string(i.param.name); });

// A device whose other side lives in the demo (PulseAudio's OSS wrapper). When the demo ends
// without closing it (a signal, a lost X connection), the wrapper's side goes away as the demo
// exits, and the sound process's write fails just before the demo's death ends it too: that is
// the end of the show and no device error, so nothing is said of it. When the device goes away
// while the demo goes on, the show goes on without sound and says so. The 16-bit device and a
// small socket buffer hold less than a third of a second, and the card stops for a moment
// first, so that the sound process waits in its write when the device goes away.
struct ending_case {
    const char *name;
    int signal_number;          // to the demo: dsp_fifo.h
    bool demo_ends;
    const char *sound_errors;
};

void PrintTo(const ending_case &c, std::ostream *os)
{
    *os << c.name;
}

class ShowWithSocketDevice : public ShowWithCard, public testing::WithParamInterface<ending_case> {};

TEST_P(ShowWithSocketDevice, DeviceErrorOnlyWhileTheDemoGoesOn)
{
    const ending_case &c = GetParam();
    card_rate = 128000;
    ASSERT_TRUE(show_start(show, VORTA_PATH, DSP_FIFO_LIB, "2\n2\n", card.dir + "/errors",
                           {std::string(dsp_fifo_socket_var) + "=4096"}));
    run_until(2000, true);
    std::vector<pid_t> sound = children_of(show.pid);
    ASSERT_EQ(sound.size(), 1u);
    run_until(2500, false);
    ASSERT_EQ(kill(show.pid, c.signal_number), 0);
    if (c.demo_ends) {
        int status = 0;
        ASSERT_EQ(waitpid(show.pid, &status, 0), show.pid);
        show.pid = -1;
        int64_t ended = dsp_now_ms();
        while (access(("/proc/" + std::to_string(sound[0])).c_str(), F_OK) == 0 && dsp_now_ms() - ended < 2000) {
            waitpid(-1, nullptr, WNOHANG);
            usleep(1000);
        }
    } else {
        run_until(3500, true);
        EXPECT_TRUE(children_of(show.pid).empty()) << "the sound process goes on without its device";
        EXPECT_LT(show_quit(show), 1000) << machine();
        EXPECT_EQ(show.status, 1);
    }
    EXPECT_GT(card.played, 0u);
    EXPECT_EQ(sound_lines(show_errors(show)), c.sound_errors);
    expect_no_process_left();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ShowWithSocketDevice,
    testing::Values(ending_case{"demo_ends", SIGUSR1, true, ""},
                    ending_case{"device_lost", SIGUSR2, false,
                                "vorta: the show goes on without sound: cannot write to /dev/dsp: Broken pipe\n"}),
    [](const testing::TestParamInfo<ending_case> &i) { return std::string(i.param.name); });

// The show's own end and Esc, with the song of a few seconds of song_program, which runs the
// music and ends it as the show does, and a card that drops what it holds at a reset and counts
// it. At the song's own end the card hears every tick that was played, the reset drops nothing,
// and the program ends within half a second of the card's last sound: a card's two fragments, a
// player that keeps a third of a second, a 16-bit card that answers what it holds. A card that
// stops as the end begins does not play it out; the program still ends within half a second of
// its last sound. Esc ends the program within half a second, what the card holds dropped.
struct end_case {
    const char *name;
    const char *answer;     // the sound-device menu's: "1\n" 8-bit, "2\n" 16-bit
    int fifo;               // the card's buffer
    const char *odelay;     // MUSIC_DSP_ODELAY, or null
    int64_t esc_ms;         // Esc this long after the start; 0: the song's own end
    bool card_stops;        // as the end begins; with Esc, half a second before it
};

void PrintTo(const end_case &c, std::ostream *os)
{
    *os << c.name;
}

class SongEnd : public ShowWithCard, public testing::WithParamInterface<end_case> {
protected:
    void TearDown() override
    {
        unlink((card.dir + "/resets").c_str());
        ShowWithCard::TearDown();
    }

    // What the resets dropped in all.
    uint64_t dropped() const
    {
        std::ifstream in(card.dir + "/resets");
        uint64_t all = 0, one = 0;
        while (in >> one)
            all += one;
        return all;
    }
};

TEST_P(SongEnd, TheLastOfTheSongIsHeardAndEscEndsAtOnce)
{
    const end_case &c = GetParam();
    ASSERT_GE(fcntl(card.fd, F_SETPIPE_SZ, c.fifo), c.fifo);
    std::vector<std::string> env = {std::string(dsp_fifo_resets_var) + "=" + card.dir + "/resets"};
    if (c.odelay)
        env.push_back(std::string(dsp_fifo_odelay_var) + "=" + c.odelay);
    bool dsp16 = c.answer[0] == '2';
    dsp_card_clock clock{dsp16 ? 4 * 32000u : card_rate_8bit};
    ASSERT_TRUE(show_start(show, SONG_PROGRAM_PATH, DSP_FIFO_LIB, c.answer, card.dir + "/errors", env));
    getloadavg(&load_start, 1);
    int64_t last_sound = -1, stopped = -1, esc = -1, ending = -1, exited = -1, last_step = dsp_now_ms();
    int status = 0;
    // Until the exit, and then while the card still has bytes to play (a FIFO keeps them).
    for (int queued = 1; dsp_now_ms() - show.started_ms < 20000 && (exited < 0 || (queued > 0 && stopped < 0));) {
        show_collect(show, 1);
        int64_t now = dsp_now_ms();
        longest_step_ms = std::max(longest_step_ms, now - last_step);
        last_step = now;
        if (ending < 0 && show.text.find("ending\n") != std::string::npos)
            ending = now;
        if (c.esc_ms > 0 && esc < 0 && now - show.started_ms >= c.esc_ms) {
            ASSERT_EQ(write(show.in, "\x1b", 1), 1);
            esc = now;
        }
        bool stops = c.esc_ms > 0 ? now - show.started_ms >= c.esc_ms - 500 : ending >= 0;
        if (c.card_stops && stops && stopped < 0)
            stopped = now;
        if (stopped < 0) {
            uint64_t before = clock.played;
            dsp_card_step(card, clock);
            if (clock.played > before)
                last_sound = now;
        }
        if (exited < 0 && waitpid(show.pid, &status, WNOHANG) == show.pid) {
            exited = now;
            show.pid = -1;
        }
        ioctl(card.fd, FIONREAD, &queued);
    }
    ASSERT_GE(exited, 0) << "the program did not end" << machine();
    while (show_collect(show, 100)) {
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.esc_ms > 0 ? 1 : 0);
    unsigned ticks = 0;
    ASSERT_EQ(std::sscanf(show_last_line(show).c_str(), "ticks %u", &ticks), 1) << show.text;
    uint64_t sent = (uint64_t)ticks * (dsp16 ? 1828 : tick_bytes_8bit);
    std::printf("%u ticks, %llu bytes sent, %llu heard, %llu dropped; from the end's start or Esc to the exit "
                "%lld ms, from the card's last sound to the exit %lld ms\n",
                ticks, (unsigned long long)sent, (unsigned long long)clock.played, (unsigned long long)dropped(),
                (long long)(exited - (esc >= 0 ? esc : ending)), (long long)(exited - last_sound));
    EXPECT_EQ(sound_lines(show_errors(show)), "");
    if (esc >= 0) {
        EXPECT_LE(exited - esc, 500) << "from the Esc to the exit" << machine();
        if (!c.card_stops && c.fifo > dsp_card_capacity_8bit) {
            EXPECT_GT(dropped(), 0u) << "the card played out what it held at Esc";
        }
    } else {
        EXPECT_LE(exited - last_sound, 500) << "from the card's last sound to the exit" << machine();
    }
    if (esc < 0 && !c.card_stops) {
        EXPECT_EQ(dropped(), 0u);
        EXPECT_EQ(clock.played, sent) << "the card did not hear the last of the song" << machine();
    }
    expect_no_process_left();
}

INSTANTIATE_TEST_SUITE_P(
    Cards, SongEnd,
    testing::Values(end_case{"end_8bit_two_fragments", "1\n", dsp_card_capacity_8bit, nullptr, 0, false},
                    end_case{"end_8bit_a_third_of_a_second", "1\n", 65536, nullptr, 0, false},
                    end_case{"end_16bit_answering_what_it_holds", "2\n", 16384, "fifo", 0, false},
                    end_case{"end_card_stops", "1\n", dsp_card_capacity_8bit, nullptr, 0, true},
                    end_case{"end_card_stops_a_third_of_a_second", "1\n", 65536, nullptr, 0, true},
                    end_case{"esc_8bit_a_third_of_a_second", "1\n", 65536, nullptr, 1500, false},
                    end_case{"esc_card_stopped", "1\n", dsp_card_capacity_8bit, nullptr, 1500, true}),
    [](const testing::TestParamInfo<end_case> &i) { return std::string(i.param.name); });

} // namespace
