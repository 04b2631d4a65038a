// Sound-device menu, sound process and pipe, run against the fake /dev/dsp of the sound tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "music/music.h"
#include "music/music_sync.h"
#include "music/pt.h"
#include "sound/sd.h"
#include "tests/music/test_module.h"
#include "tests/sound/sd_dsp_fake.h"

// The preloaded fake comes before the sanitizer runtime in sanitizer builds; intended here.
extern "C" const char *__asan_default_options()
{
    return "verify_asan_link_order=0";
}

namespace {

// Everything the descriptor gives up to its end; the descriptor is closed.
std::string read_to_end(int fd)
{
    std::string all;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        all.append(buffer, (size_t)n);
    close(fd);
    return all;
}

// Standard input replaced by a pipe holding the given bytes, then end of input.
class stdin_bytes {
public:
    explicit stdin_bytes(const std::string &bytes)
    {
        saved = dup(0);
        int fds[2];
        if (pipe(fds) != 0 || write(fds[1], bytes.data(), bytes.size()) != (ssize_t)bytes.size())
            std::abort();
        close(fds[1]);
        dup2(fds[0], 0);
        close(fds[0]);
    }
    ~stdin_bytes()
    {
        dup2(saved, 0);
        close(saved);
    }
    std::string rest()
    {
        std::string out;
        char c;
        while (read(0, &c, 1) == 1)
            out += c;
        return out;
    }

private:
    int saved;
};

class SoundProcess : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(dlsym(RTLD_DEFAULT, sd_fake_marker), nullptr) << "run with the fake /dev/dsp";
        char path[] = "/tmp/music_fake_dsp_XXXXXX";
        int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        close(fd);
        log_path = path;
        setenv(sd_fake_log_var, path, 1);
        unsetenv(sd_fake_missing_var);
        signal(SIGCHLD, SIG_DFL);
        signal(SIGPIPE, SIG_DFL);
        music_device = 0;
    }
    void TearDown() override
    {
        unlink(log_path.c_str());
        unsetenv(sd_fake_log_var);
    }

    // The lines the fake device logged, each cut after its first two words.
    std::vector<std::string> device_calls()
    {
        std::ifstream in(log_path);
        std::vector<std::string> out;
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string a, b;
            words >> a >> b;
            out.push_back(b.empty() ? a : a + " " + b);
        }
        return out;
    }
    size_t device_writes()
    {
        size_t n = 0;
        for (const std::string &s : device_calls())
            n += s.rfind("write", 0) == 0;
        return n;
    }
    bool wait_for_writes(size_t n)
    {
        for (int i = 0; i < 5000 && device_writes() < n; i++)
            usleep(1000);
        return device_writes() >= n;
    }
    int32_t select(const std::string &answer)
    {
        stdin_bytes in(answer);
        testing::internal::CaptureStdout();
        int32_t result = music_select_device();
        menu_output = testing::internal::GetCapturedStdout();
        return result;
    }

    std::string log_path;
    std::string menu_output;
};

struct menu_case {
    const char *name;
    const char *input;
    int32_t result;
    int32_t device;     // -1: left as it was
};

void PrintTo(const menu_case &c, std::ostream *os)
{
    *os << c.name;
}

class SoundMenu : public SoundProcess, public testing::WithParamInterface<menu_case> {};

// Only the first character counts; the whole line is consumed and nothing after it.
TEST_P(SoundMenu, SelectsByTheFirstCharacter)
{
    const menu_case &c = GetParam();
    music_device = 7;
    music_sync_count = 5;
    std::string after;
    {
        stdin_bytes in(std::string(c.input) + "\x1b");
        testing::internal::CaptureStdout();
        EXPECT_EQ(music_select_device(), c.result);
        menu_output = testing::internal::GetCapturedStdout();
        after = in.rest();
    }
    EXPECT_EQ(menu_output, "Select your sound device:\n0 - None\n1 - /dev/dsp 8-bit\n"
                           "2 - /dev/dsp 16-bit\n");
    EXPECT_EQ(music_device.load(), c.device < 0 ? 7 : c.device);
    EXPECT_EQ(after, std::strchr(c.input, '\n') ? "\x1b" : "");
    if (c.result) {
        EXPECT_EQ(music_sync_count, 0);
        EXPECT_EQ(sd_master_volume, 64);
    }
    if (music_device == 1 || music_device == 2)
        sd_ops.close();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundMenu,
    testing::Values(menu_case{"none", "0\n", 1, 0},
                    menu_case{"none_with_more", "0 please\n", 1, 0},
                    menu_case{"dsp8", "1\n", 1, 1},
                    menu_case{"dsp16_long_line", "2xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                                                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
                                                 "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
                              1, 2},
                    menu_case{"blank", " 0\n", 0, -1},
                    menu_case{"three", "3\n", 0, -1},
                    menu_case{"letter", "a\n", 0, -1},
                    menu_case{"empty_line", "\n", 0, -1},
                    menu_case{"end_of_input", "", 0, -1}),
    [](const testing::TestParamInfo<menu_case> &i) { return std::string(i.param.name); });

// A driver that cannot open the device fails the menu; the device number stays chosen.
TEST_F(SoundProcess, MenuFailsWhenTheDeviceIsMissing)
{
    setenv(sd_fake_missing_var, "1", 1);
    EXPECT_EQ(select("2\n"), 0);
    EXPECT_EQ(music_device.load(), 2);
    EXPECT_STREQ(sd_error_text, "sd_dsp16_init: Cannot find /dev/dspW!");
}

struct feed_case {
    const char *name;
    const char *answer;
    int tempo;          // set on row 0 with Fxx; 125 leaves the reset tempo
    int bytes;
};

void PrintTo(const feed_case &c, std::ostream *os)
{
    *os << c.name;
}

class SoundFeed : public SoundProcess, public testing::WithParamInterface<feed_case> {};

// Every request of the sound process is answered by one tick of audio at the tempo's size; the
// first tick already sets the tempo. After the stop the sound process has ended with status 1,
// is reaped, and the driver has closed the device.
TEST_P(SoundFeed, WritesOneTickAMessage)
{
    const feed_case &c = GetParam();
    ASSERT_EQ(select(c.answer), 1);
    test_module m = tm_new(12, "12CH", 1);
    tm_instrument(m, 1, 2000, 0, 64, 0, 2000);
    for (int ch = 0; ch < 12; ch++)
        tm_note(m, 0, 0, ch, 428 + ch, 1);
    if (c.tempo != 125)
        tm_effect(m, 0, 0, 11, 0xF, c.tempo);
    std::vector<uint8_t> bytes = tm_bytes(m);
    // The menu installed the driver's operations: load without the recorders.
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);
    music_start(70);
    ASSERT_GT(music_sound_pid, 0);
    bool written = wait_for_writes(20);
    pid_t pid = music_sound_pid;
    music_stop();
    ASSERT_TRUE(written);

    EXPECT_TRUE(WIFEXITED(music_sound_status));
    EXPECT_EQ(WEXITSTATUS(music_sound_status), 1);
    errno = 0;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    std::vector<std::string> calls = device_calls();
    std::string expected_write = "write " + std::to_string(c.bytes);
    size_t writes = 0;
    for (const std::string &call : calls)
        if (call.rfind("write", 0) == 0) {
            EXPECT_EQ(call, expected_write);
            writes++;
        }
    EXPECT_GE(writes, 20u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "close"), calls.end());
    EXPECT_GT(music_get_position(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundFeed,
    testing::Values(feed_case{"dsp8_tempo175", "1\n", 175, 310},
                    feed_case{"dsp16_tempo175", "2\n", 175, 1828},
                    feed_case{"dsp16_tempo125", "2\n", 125, 2560},
                    feed_case{"dsp8_tempo32", "1\n", 32, 1808},
                    feed_case{"dsp16_tempo32", "2\n", 32, 10664},
                    feed_case{"dsp16_tempo255", "2\n", 255, 1252}),
    [](const testing::TestParamInfo<feed_case> &i) { return std::string(i.param.name); });

// A sound process that dies early leaves the demo alive: the writes into its pipe fail instead
// of raising SIGPIPE, and the stop still reaps it and puts SIGPIPE's action back.
TEST_F(SoundProcess, EarlyDeathOfTheSoundProcessRaisesNoSigpipe)
{
    ASSERT_EQ(select("1\n"), 1);
    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);
    music_start(70);
    ASSERT_TRUE(wait_for_writes(3));
    kill(music_sound_pid, SIGKILL);
    usleep(50000);
    music_stop();
    EXPECT_TRUE(WIFSIGNALED(music_sound_status));
    struct sigaction now;
    sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGCHLD, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// A sound process that dies mid-song is reaped by the SIGCHLD handler, and the music goes on as
// with no device: each timer tick is one player tick (speed 6: 12 ticks, 2 rows). The stop then
// closes the driver and the pipe and finds nothing left to reap.
TEST_F(SoundProcess, DeadSoundProcessIsReapedAndTheTimerPlaysOn)
{
    ASSERT_EQ(select("1\n"), 1);
    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);
    music_start(70);
    pid_t pid = music_sound_pid;
    ASSERT_TRUE(wait_for_writes(3));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    for (int i = 0; i < 5000 && music_device != 0; i++)
        usleep(1000);
    ASSERT_EQ(music_device.load(), 0);
    EXPECT_EQ(music_sound_pid.load(), -1);
    EXPECT_TRUE(WIFSIGNALED(music_sound_status));
    errno = 0;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // The timer's own ticks held back, the callback drives the player tick by tick.
    sigset_t alarm, saved;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigprocmask(SIG_BLOCK, &alarm, &saved);
    int32_t before = music_get_position() % 100;
    for (int i = 0; i < 12; i++)
        music_timer_tick();
    int32_t after = music_get_position() % 100;
    sigprocmask(SIG_SETMASK, &saved, nullptr);
    EXPECT_EQ((after - before + 64) % 64, 2);

    size_t writes = device_writes();
    music_stop();
    EXPECT_EQ(device_writes(), writes);
    std::vector<std::string> calls = device_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "close"), calls.end());
    EXPECT_EQ(music_pipe_fd, -1);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// When the pipe cannot be made the music goes on without sound: the SIGCHLD action is put back,
// the device closed, nothing forked, and the timer drives the player.
TEST_F(SoundProcess, NoPipeFallsBackToTheTimer)
{
    ASSERT_EQ(select("2\n"), 1);
    test_module m = tm_new(4, "M.K.", 1);
    std::vector<uint8_t> bytes = tm_bytes(m);
    ASSERT_EQ(music_load(asset_mut{bytes.data(), (uint32_t)bytes.size()}), 1);

    // Every descriptor below the limit is in use, so pipe() fails.
    struct rlimit saved;
    getrlimit(RLIMIT_NOFILE, &saved);
    int lowest = dup(0);
    close(lowest);
    struct rlimit tight = {(rlim_t)lowest, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    int device_fd = sd_dsp_fd;
    music_start(1000);
    setrlimit(RLIMIT_NOFILE, &saved);
    errno = 0;
    EXPECT_EQ(fcntl(device_fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);

    EXPECT_EQ(music_device.load(), 0);
    EXPECT_EQ(music_sound_pid.load(), -1);
    struct sigaction now;
    sigaction(SIGCHLD, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    for (int i = 0; i < 2000 && music_get_position() < 2; i++)
        usleep(1000);
    music_stop();
    EXPECT_GE(music_get_position(), 2);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

struct message_case {
    const char *name;
    std::vector<uint32_t> lengths;  // each followed by that many payload bytes unless it ends
    std::string played;
};

void PrintTo(const message_case &c, std::ostream *os)
{
    *os << c.name;
}

class SoundProcessLoop : public testing::TestWithParam<message_case> {};

// The sound process plays each payload and ends with status 1 on the end message, at end of
// input, or on a length that would not fit its buffer (taken as the end).
TEST_P(SoundProcessLoop, PlaysPayloadsUntilItsEnd)
{
    const message_case &c = GetParam();
    signal(SIGCHLD, SIG_DFL);
    int to_child[2], device[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(device), 0);
    std::string stream;
    char next = 'a';
    for (uint32_t length : c.lengths) {
        stream.append((const char *)&length, 4);
        if (length <= music_pipe_buffer_size)
            for (uint32_t i = 0; i < length && length != music_pipe_end; i++)
                stream += next++;
    }
    ASSERT_EQ(write(to_child[1], stream.data(), stream.size()), (ssize_t)stream.size());
    close(to_child[1]);
    pid_t pid = fork();
    if (pid == 0) {
        close(device[0]);
        sd_dsp_fd = device[1];
        music_sound_process(to_child[0]);
    }
    close(to_child[0]);
    close(device[1]);
    std::string played = read_to_end(device[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(played, c.played);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundProcessLoop,
    testing::Values(message_case{"end_message", {3, 2, 0xFFFF, 4}, "abcde"},
                    message_case{"end_of_input", {3}, "abc"},
                    message_case{"oversized_length", {2, 40001, 3}, "ab"},
                    message_case{"empty_payload", {0, 1, 0xFFFF}, "a"}),
    [](const testing::TestParamInfo<message_case> &i) { return std::string(i.param.name); });

struct device_error_case {
    const char *name;
    uint32_t next_length;   // the message after the one whose write fails
    int status;             // the sound process's exit status
    bool says_why;          // one line on standard error
};

void PrintTo(const device_error_case &c, std::ostream *os)
{
    *os << c.name;
}

class SoundProcessDeviceError : public testing::TestWithParam<device_error_case> {};

// A device that has gone (a pipe without reader) fails the write: the process ends with status
// 2 and one line naming the error. When the end message already waits behind the failed write
// (the demo stopping and closing a wrapper's device), the process ends as at the end message,
// silently.
TEST_P(SoundProcessDeviceError, EndsTheProcess)
{
    const device_error_case &c = GetParam();
    signal(SIGCHLD, SIG_DFL);
    int to_child[2], device[2], errors[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(device), 0);
    ASSERT_EQ(pipe(errors), 0);
    close(device[0]);
    std::string stream;
    uint32_t length = 3;
    stream.append((const char *)&length, 4);
    stream += "abc";
    stream.append((const char *)&c.next_length, 4);
    stream += "de";
    ASSERT_EQ(write(to_child[1], stream.data(), stream.size()), (ssize_t)stream.size());
    close(to_child[1]);
    pid_t pid = fork();
    if (pid == 0) {
        signal(SIGPIPE, SIG_IGN);
        dup2(errors[1], 2);
        sd_dsp_fd = device[1];
        music_sound_process(to_child[0]);
    }
    close(to_child[0]);
    close(device[1]);
    close(errors[1]);
    std::string said = read_to_end(errors[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_EQ(said, c.says_why ? "vorta: the show goes on without sound: cannot write to /dev/dsp: Broken pipe\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundProcessDeviceError,
    testing::Values(device_error_case{"during_the_show", 2, 2, true},
                    device_error_case{"after_the_end_message", 0xFFFF, 1, false}),
    [](const testing::TestParamInfo<device_error_case> &i) { return std::string(i.param.name); });

} // namespace
