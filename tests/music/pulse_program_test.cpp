// The real program played through PulseAudio's OSS wrapper: a PulseAudio server of the test's
// own (a null sink and a native-protocol socket in a fresh folder; no system daemon, no D-Bus),
// the wrapper's library preloaded by its path, the sink's monitor recorded with parec. The
// recording must be the song as modrender renders it offline, at one steady offset from its
// first second to its ninth. Esc ends the program within half a second of the Esc with each
// latency that the wrapper may be asked for. A machine without the server, its tools or the
// wrapper's library fails these tests: they never pass without having played.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <glob.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/music/dsp_card.h"
#include "tests/music/show_program.h"

namespace {

constexpr int rate = 32000;             // the 16-bit device's frames a second
constexpr const char *sink = "vorta_test_sink";
// Starting the server and the recorder is no real-time check: a loaded machine may take many
// seconds to run them.
constexpr int64_t start_wait_ms = 30000;

// The wrapper's library: in a multiarch folder (Debian's place) or a plain library folder.
std::string find_pulsedsp()
{
    for (const char *pattern : {"/usr/lib/*/pulseaudio/libpulsedsp.so", "/usr/lib/pulseaudio/libpulsedsp.so",
                                "/usr/lib64/pulseaudio/libpulsedsp.so", "/usr/local/lib/pulseaudio/libpulsedsp.so",
                                "/usr/local/lib/*/pulseaudio/libpulsedsp.so"}) {
        glob_t found;
        if (glob(pattern, 0, nullptr, &found) == 0) {
            std::string path = found.gl_pathv[0];
            globfree(&found);
            return path;
        }
        globfree(&found);
    }
    return "";
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Left-channel samples of interleaved 16-bit little-endian stereo.
std::vector<int16_t> left_channel(const std::string &bytes, size_t from)
{
    std::vector<int16_t> out;
    for (size_t i = from; i + 4 <= bytes.size(); i += 4)
        out.push_back((int16_t)((uint8_t)bytes[i] | (uint8_t)bytes[i + 1] << 8));
    return out;
}

// The samples of a WAV file's data chunk.
std::vector<int16_t> wav_left_channel(const std::string &bytes)
{
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (bytes.compare(at, 4, "data") == 0)
            return left_channel(bytes.substr(at + 8, size), 0);
        at += 8 + size + (size & 1);
    }
    return {};
}

size_t first_sound(const std::vector<int16_t> &s)
{
    for (size_t i = 0; i < s.size(); i++)
        if (std::abs(s[i]) > 64)
            return i;
    return s.size();
}

struct match {
    long lag;           // recording index minus render index
    double correlation; // normalised, 1 for the same samples
};

// The lag within around +- reach at which the recording best matches the render's n samples
// from at.
match best_lag(const std::vector<int16_t> &recording, const std::vector<int16_t> &render, size_t at, size_t n,
               long around, long reach)
{
    match best = {around, -2};
    double render_energy = 0;
    for (size_t i = 0; i < n; i++)
        render_energy += (double)render[at + i] * render[at + i];
    for (long lag = around - reach; lag <= around + reach; lag++) {
        long start = (long)at + lag;
        if (start < 0 || (size_t)start + n > recording.size())
            continue;
        double product = 0, energy = 0;
        for (size_t i = 0; i < n; i++) {
            double r = recording[(size_t)start + i];
            product += r * render[at + i];
            energy += r * r;
        }
        double c = product / std::sqrt(energy * render_energy + 1e-9);
        if (c > best.correlation)
            best = {lag, c};
    }
    return best;
}

// What the test sees of the machine while the song plays: how the recording grows against real
// time and how late the test's own thread wakes. The server and the recorder stand for the card;
// when they fall behind, the recording has gaps that the program did not cause, and a failed
// comparison says so with these figures.
struct recording_watch {
    std::string path;
    std::atomic<bool> done{false};
    int64_t started_ms = 0, ended_ms = 0;
    off_t first_size = 0, last_size = 0;
    int64_t longest_pause_ms = 0, pause_end_ms = 0; // without growth, and when that pause ended
    int64_t latest_wake_ms = 0;                       // the most a 10 ms sleep overran
    double load_start = 0, load_end = 0;              // the one-minute load average
};

off_t size_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : 0;
}

double load_average()
{
    double load[1] = {-1};
    getloadavg(load, 1);
    return load[0];
}

// Runs in a thread of its own until done: the recording's size every 10 ms.
void watch_recording(recording_watch &w)
{
    w.load_start = load_average();
    w.started_ms = dsp_now_ms();
    w.first_size = w.last_size = size_of(w.path);
    int64_t grew_ms = w.started_ms, woke_ms = w.started_ms;
    while (!w.done) {
        usleep(10000);
        int64_t now = dsp_now_ms();
        w.latest_wake_ms = std::max(w.latest_wake_ms, now - woke_ms - 10);
        woke_ms = now;
        off_t size = size_of(w.path);
        if (size == w.last_size)
            continue;
        if (now - grew_ms > w.longest_pause_ms) {
            w.longest_pause_ms = now - grew_ms;
            w.pause_end_ms = now - w.started_ms;
        }
        grew_ms = now;
        w.last_size = size;
    }
    w.ended_ms = dsp_now_ms();
    w.load_end = load_average();
}

int usable_cores()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : -1;
}

// One line of the watch's figures, for a failure's message.
std::string describe(const recording_watch &w)
{
    const double bytes_per_second = rate * 4;
    double seconds = (double)(w.ended_ms - w.started_ms) / 1000;
    double recorded = (double)(w.last_size - w.first_size) / bytes_per_second;
    // The recorder writes in blocks of up to its latency, so a few tens of milliseconds either way
    // are its pace, not a loss.
    double short_ms = (seconds - recorded) * 1000;
    char text[512];
    std::snprintf(text, sizeof text,
                  "what the test saw of the machine: in %.2f s of real time the recording grew by %.2f s of "
                  "sound (%.0f ms %s); its longest pause %lld ms (about 100 ms is the recorder's pace), "
                  "ending %.1f s in; the test's own 10 ms sleeps overran by up to %lld ms; load average %.1f "
                  "at the start, %.1f at the end, %d cores",
                  seconds, recorded, std::fabs(short_ms), short_ms >= 0 ? "short" : "over",
                  (long long)w.longest_pause_ms, (double)w.pause_end_ms / 1000, (long long)w.latest_wake_ms,
                  w.load_start, w.load_end, usable_cores());
    return text;
}

class ShowThroughPulse : public testing::Test {
protected:
    void SetUp() override
    {
        signal(SIGPIPE, SIG_IGN);
        signal(SIGCHLD, SIG_DFL);
        char path[] = "/tmp/vorta_pulse_XXXXXX";
        ASSERT_NE(mkdtemp(path), nullptr);
        dir = path;
        socket_path = dir + "/native";
        // The server and every client find everything of theirs in the folder: no user's
        // configuration, no session bus (a bus address that leads nowhere, so nothing is
        // started for one), no autospawned server.
        std::ofstream(dir + "/client.conf") << "autospawn = no\n";
        env = {"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "XDG_CONFIG_HOME=" + dir + "/config",
               "XDG_STATE_HOME=" + dir + "/state", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir + "/no-bus",
               "DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + dir + "/no-bus", "PULSE_CLIENTCONFIG=" + dir + "/client.conf",
               "PULSE_SERVER=unix:" + socket_path};
    }
    void TearDown() override
    {
        end_watch();
        show_end(show);
        for (pid_t *p : {&recorder, &server})
            if (*p > 0) {
                kill(*p, SIGKILL);
                waitpid(*p, nullptr, 0);
            }
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }

    // Runs a program found on PATH with the test's environment, its output to out_path. The
    // server and the recorder stand for the sound card: they run under real-time round-robin
    // scheduling where the test may ask for it (as root), as a card's clock runs whatever the
    // machine does, so that a busy machine that delays them cannot put a gap in the recording
    // that the program did not cause.
    pid_t spawn(const std::vector<std::string> &args, const std::string &out_path, const std::string &err_path)
    {
        pid_t pid = fork();
        if (pid == 0) {
            sched_param realtime = {};
            realtime.sched_priority = 10;
            sched_setscheduler(0, SCHED_RR, &realtime);
            for (const std::string &assignment : env)
                putenv(strdup(assignment.c_str()));
            int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int none = open("/dev/null", O_RDONLY);
            dup2(none, 0);
            dup2(out, 1);
            dup2(err, 2);
            close_range(3, ~0u, 0);
            std::vector<char *> argv;
            for (const std::string &a : args)
                argv.push_back(strdup(a.c_str()));
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    // The server with a null sink at the 16-bit device's rate and a socket in the folder; a
    // fatal failure when it does not come.
    void start_server()
    {
        // As root the server warns that it is meant for a user, and runs.
        server = spawn({"pulseaudio", "--daemonize=no", "-n", "--system=no", "--use-pid-file=no",
                        "--exit-idle-time=-1", "--disable-shm=yes", "--realtime=no", "--high-priority=no",
                        "--log-target=stderr", "-L",
                        std::string("module-null-sink sink_name=") + sink + " rate=32000 channels=2 format=s16le",
                        "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket_path},
                       dir + "/server.out", dir + "/server.log");
        ASSERT_TRUE(server_ready(start_wait_ms))
            << "the PulseAudio server " << how_it_ended(server) << "; it printed:\n" << read_file(dir + "/server.log");
    }

    // True once the server accepts connections on its socket.
    bool server_ready(int64_t within_ms)
    {
        int64_t end = dsp_now_ms() + within_ms;
        while (dsp_now_ms() < end) {
            if (waitpid(server, nullptr, WNOHANG) == server) {
                server = -1;
                return false;
            }
            int s = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
            bool up = connect(s, (sockaddr *)&address, sizeof address) == 0;
            close(s);
            if (up)
                return true;
            usleep(20000);
        }
        return false;
    }

    // True once parec has written a quarter of a second of sound.
    bool recording_grows(int64_t within_ms)
    {
        int64_t end = dsp_now_ms() + within_ms;
        while (dsp_now_ms() < end) {
            if (waitpid(recorder, nullptr, WNOHANG) == recorder) {
                recorder = -1;
                return false;
            }
            if (size_of(dir + "/recording.raw") >= rate)
                return true;
            usleep(10000);
        }
        return false;
    }

    // parec records the sink's monitor, whose silence comes through before the program starts.
    void start_recording()
    {
        recorder = spawn({"parec", "-d", std::string(sink) + ".monitor", "--raw", "--format=s16le", "--rate=32000",
                          "--channels=2", "--latency-msec=100"},
                         dir + "/recording.raw", dir + "/parec.log");
        ASSERT_TRUE(recording_grows(start_wait_ms))
            << "parec recorded nothing, it " << how_it_ended(recorder) << "; it printed:\n"
            << read_file(dir + "/parec.log");
        start_watch();
    }
    void start_watch()
    {
        watch.path = dir + "/recording.raw";
        watcher = std::thread(watch_recording, std::ref(watch));
    }
    void end_watch()
    {
        watch.done = true;
        if (watcher.joinable())
            watcher.join();
    }

    // How a process waited for ended: gone, or still running after the wait.
    static std::string how_it_ended(pid_t pid)
    {
        return pid > 0 ? "did not come within " + std::to_string(start_wait_ms / 1000) + " s" : "ended";
    }

    // Ends a process with a signal and waits for it; its exit status, or -1.
    static int stop(pid_t &pid, int signal_number)
    {
        if (pid <= 0)
            return -1;
        kill(pid, signal_number);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir, socket_path;
    std::vector<std::string> env;
    pid_t server = -1, recorder = -1;
    show_program show;
    recording_watch watch;
    std::thread watcher;
};

TEST_F(ShowThroughPulse, RecordingIsTheSongAtASteadyOffset)
{
    std::string pulsedsp = find_pulsedsp();
    ASSERT_FALSE(pulsedsp.empty()) << "PulseAudio's OSS wrapper library (libpulsedsp.so) is not installed";

    ASSERT_NO_FATAL_FAILURE(start_server());

    ASSERT_NO_FATAL_FAILURE(start_recording());

    // The program with the 16-bit device and the 320x240 grey mode; Esc 9 s after the answers.
    ASSERT_TRUE(show_start(show, VORTA_PATH, pulsedsp.c_str(), "2\n2\n", dir + "/vorta.log", env));
    while (dsp_now_ms() - show.started_ms < 9000)
        show_collect(show, 5);
    show_quit(show);
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show_last_line(show), "Juu-pati.");
    std::string errors = show_errors(show);
    EXPECT_EQ(errors.find("/dev/dsp"), std::string::npos) << errors;
    usleep(1000000);
    end_watch();
    stop(recorder, SIGINT);
    EXPECT_EQ(stop(server, SIGTERM), 0) << read_file(dir + "/server.log");

    ASSERT_EQ(std::system((std::string(MODRENDER_PATH) + " -d 2 -s 12 " + MUSIC_MODULE_PATH + " " + dir +
                           "/render.wav > /dev/null").c_str()),
              0);
    std::vector<int16_t> render = wav_left_channel(read_file(dir + "/render.wav"));
    std::vector<int16_t> recording = left_channel(read_file(dir + "/recording.raw"), 0);
    size_t render_start = first_sound(render), recorded_start = first_sound(recording);
    ASSERT_LT(render_start, render.size());
    ASSERT_LT(recorded_start, recording.size()) << "the monitor recorded only silence";

    // Two windows of 125 ms, 8 s apart, from a quarter of a second into the song: each found
    // in the recording within 50 ms of where the onsets put it, both at the same offset within
    // 3 ms (a dropout or a drift between them would move the second).
    const size_t window = rate / 8;
    const long reach = rate / 20, steady = 3 * rate / 1000;
    long onset_lag = (long)recorded_start - (long)render_start;
    size_t early = render_start + rate / 4, late = early + 8 * rate;
    ASSERT_LE(late + window, render.size());
    std::string machine = describe(watch);
    std::printf("%s\n", machine.c_str());
    ASSERT_LE((size_t)((long)late + onset_lag + reach) + window, recording.size())
        << "the recording holds " << (double)(recording.size() - recorded_start) / rate << " s of the song; "
        << machine;
    match first = best_lag(recording, render, early, window, onset_lag, reach);
    match second = best_lag(recording, render, late, window, onset_lag, reach);
    EXPECT_GT(first.correlation, 0.99) << machine;
    EXPECT_GT(second.correlation, 0.99) << machine;
    EXPECT_LE(std::labs(second.lag - first.lag), steady)
        << "offset " << first.lag << " frames at 0.25 s, " << second.lag << " frames at 8.25 s; " << machine;
}

// The latency that the wrapper is asked for (PULSE_LATENCY_MSEC), as users set it against
// crackling sound; "" leaves it unset.
struct latency_case {
    const char *name;
    const char *msec;
};

const latency_case latency_cases[] = {
    {"unset", ""}, {"ms_20", "20"}, {"ms_100", "100"}, {"ms_250", "250"}, {"ms_500", "500"}, {"ms_1000", "1000"},
};

void PrintTo(const latency_case &c, std::ostream *out)
{
    *out << "PULSE_LATENCY_MSEC " << (*c.msec ? c.msec : "unset");
}

class EscThroughPulse : public ShowThroughPulse, public testing::WithParamInterface<latency_case> {};

// Esc 3 s into the show (part A, whose farewell is "Juu-sano.") ends the program within half a
// second of the Esc, whatever latency the wrapper was asked for. The wrapper's close waits until
// its socket is empty and its stream has played, and asked for a latency its stream can stand
// short of its start with a full socket and the sound process held in its write to it. The
// show's own end leaves by the same music_stop. The sound process is reaped before the exit,
// and nothing of the end reaches standard error as a device error.
TEST_P(EscThroughPulse, EndsWithinHalfASecond)
{
    std::string pulsedsp = find_pulsedsp();
    ASSERT_FALSE(pulsedsp.empty()) << "PulseAudio's OSS wrapper library (libpulsedsp.so) is not installed";
    ASSERT_NO_FATAL_FAILURE(start_server());

    std::vector<std::string> with_latency = env;
    if (*GetParam().msec)
        with_latency.push_back(std::string("PULSE_LATENCY_MSEC=") + GetParam().msec);
    ASSERT_TRUE(show_start(show, VORTA_PATH, pulsedsp.c_str(), "2\n2\n", dir + "/vorta.log", with_latency));
    while (dsp_now_ms() - show.started_ms < 3000)
        show_collect(show, 5);
    std::vector<pid_t> sound = children_of(show.pid);
    ASSERT_EQ(sound.size(), 1u) << "no sound process: " << show.text << show_errors(show);
    int64_t took = show_quit(show);
    std::printf("from the Esc to the exit: %lld ms\n", (long long)took);
    EXPECT_LE(took, 500) << "from the Esc to the exit; load average " << load_average() << ", "
                         << usable_cores() << " cores";
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show_last_line(show), "Juu-sano.") << show.text;
    std::string errors = show_errors(show);
    EXPECT_EQ(errors.find("/dev/dsp"), std::string::npos) << errors;
    EXPECT_NE(access(("/proc/" + std::to_string(sound[0])).c_str(), F_OK), 0)
        << "the sound process was not reaped before the exit";
}

INSTANTIATE_TEST_SUITE_P(Latencies, EscThroughPulse, testing::ValuesIn(latency_cases),
                         [](const testing::TestParamInfo<latency_case> &i) { return std::string(i.param.name); });

// The show's own end through the wrapper, with the song of a few seconds of song_program, which
// runs the music and ends it as the show does. At the song's end the recording holds every tick
// that was played: the sawtooth lasts as long as its ticks, to a few milliseconds (the reset of
// Esc would cut the last 0.15 s). With a latency asked for, the wrapper plays nothing and its
// socket stays full; the end, asked for ("e") 1.5 s into the song, still ends the program within
// half a second, as Esc does.
struct end_case {
    const char *name;
    const char *msec;       // PULSE_LATENCY_MSEC, "" unset
    bool asked;             // the end asked for at 1.5 s; otherwise the song's own end
};

const end_case end_cases[] = {
    {"song_end", "", false},          {"asked_ms_20", "20", true},     {"asked_ms_100", "100", true},
    {"asked_ms_250", "250", true},    {"asked_ms_500", "500", true},   {"asked_ms_1000", "1000", true},
};

void PrintTo(const end_case &c, std::ostream *out)
{
    *out << c.name;
}

class SongEndThroughPulse : public ShowThroughPulse, public testing::WithParamInterface<end_case> {};

TEST_P(SongEndThroughPulse, TheLastOfTheSongIsRecorded)
{
    const end_case &c = GetParam();
    std::string pulsedsp = find_pulsedsp();
    ASSERT_FALSE(pulsedsp.empty()) << "PulseAudio's OSS wrapper library (libpulsedsp.so) is not installed";
    ASSERT_NO_FATAL_FAILURE(start_server());
    ASSERT_NO_FATAL_FAILURE(start_recording());

    std::vector<std::string> with_latency = env;
    if (*c.msec)
        with_latency.push_back(std::string("PULSE_LATENCY_MSEC=") + c.msec);
    ASSERT_TRUE(show_start(show, SONG_PROGRAM_PATH, pulsedsp.c_str(), "2\n", dir + "/song.log", with_latency));
    int64_t asked = -1, ending = -1, exited = -1;
    int status = 0;
    while (exited < 0 && dsp_now_ms() - show.started_ms < 20000) {
        show_collect(show, 1);
        int64_t now = dsp_now_ms();
        if (c.asked && asked < 0 && now - show.started_ms >= 1500) {
            ASSERT_EQ(write(show.in, "e", 1), 1);
            asked = now;
        }
        if (ending < 0 && show.text.find("ending\n") != std::string::npos)
            ending = now;
        if (waitpid(show.pid, &status, WNOHANG) == show.pid) {
            exited = now;
            show.pid = -1;
        }
    }
    ASSERT_GE(exited, 0) << "the program did not end: " << show.text;
    while (show_collect(show, 100)) {
    }
    usleep(1000000);
    end_watch();
    stop(recorder, SIGINT);
    std::string machine = describe(watch);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string errors = show_errors(show);
    EXPECT_EQ(errors.find("/dev/dsp"), std::string::npos) << errors;
    unsigned ticks = 0;
    ASSERT_EQ(std::sscanf(show_last_line(show).c_str(), "ticks %u", &ticks), 1) << show.text;
    std::printf("%u ticks; from the end's start to the exit %lld ms\n", ticks, (long long)(exited - ending));
    if (c.asked) {
        EXPECT_LE(exited - asked, 500) << "from the end asked for to the exit; " << machine;
        return;
    }
    // The sound process keeps the device at most a third of a second ahead: that plays, and the
    // program ends within half a second of its last sound.
    EXPECT_LE(exited - ending, 850) << "from the end's start to the exit; " << machine;
    std::vector<int16_t> recording = left_channel(read_file(dir + "/recording.raw"), 0);
    size_t first = first_sound(recording), last = recording.size();
    while (last > first && std::abs(recording[last - 1]) <= 64)
        last--;
    ASSERT_LT(first, recording.size()) << "the monitor recorded only silence";
    // The sawtooth plays from the 33rd tick on. One tick is 457 frames; a sawtooth cycle of the
    // note is about 250, within which the first and the last loud sample may fall.
    long heard = (long)(last - first), played = ((long)ticks - 32) * 457;
    std::printf("the recording's sound: %ld frames; the ticks played: %ld frames\n", heard, played);
    EXPECT_LE(std::labs(heard - played), 500) << "frames heard " << heard << ", played " << played << "; "
                                              << machine;
}

INSTANTIATE_TEST_SUITE_P(Ends, SongEndThroughPulse, testing::ValuesIn(end_cases),
                         [](const testing::TestParamInfo<end_case> &i) { return std::string(i.param.name); });

} // namespace
