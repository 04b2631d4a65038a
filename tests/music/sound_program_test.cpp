// The real program with a sound device: /dev/dsp is a FIFO (through the dsp_fifo interposer)
// that the test reads at the 8-bit card's pace, stops reading, or whose sound process it kills.
// The test adopts orphans (a child subreaper), so a sound process left behind by the program
// would come to it.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/music/dsp_card.h"

namespace {

constexpr uint32_t card_rate_8bit = 21700;

// Pids of the running (or dead, unreaped) children of parent.
std::vector<pid_t> children_of(pid_t parent)
{
    std::vector<pid_t> out;
    DIR *proc = opendir("/proc");
    if (!proc)
        return out;
    while (dirent *e = readdir(proc)) {
        pid_t pid = (pid_t)std::atoi(e->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(e->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (name) state ppid ...: the name may hold blanks, so read after its closing ')'.
        size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
            out.push_back(pid);
    }
    closedir(proc);
    return out;
}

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
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (in >= 0)
            close(in);
        if (out >= 0)
            close(out);
        dsp_card_close(card);
    }

    // The program with the 8-bit device and the 320x240 grey mode.
    void start()
    {
        int to[2], from[2];
        ASSERT_EQ(pipe(to), 0);
        ASSERT_EQ(pipe(from), 0);
        pid = fork();
        if (pid == 0) {
            dup2(to[0], 0);
            dup2(from[1], 1);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 2);
            close(to[1]);
            close(from[0]);
            setenv("LD_PRELOAD", DSP_FIFO_LIB, 1);
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
            execl(VORTA_PATH, VORTA_PATH, (char *)nullptr);
            _exit(127);
        }
        close(to[0]);
        close(from[1]);
        in = to[1];
        out = from[0];
        started_ms = dsp_now_ms();
        ASSERT_EQ(write(in, "1\n2\n", 4), 4);
    }

    // Collects standard output until ms after the start, the card playing or not.
    void run_until(int64_t ms, bool card_plays)
    {
        while (dsp_now_ms() - started_ms < ms) {
            collect(5);
            if (card_plays)
                dsp_card_play(card, card_rate_8bit);
        }
    }

    // Esc, then standard output to its end and the exit; the milliseconds from Esc to exit.
    int64_t quit()
    {
        int64_t esc = dsp_now_ms();
        EXPECT_EQ(write(in, "\x1b", 1), 1);
        while (dsp_now_ms() - esc < 5000 && collect(5)) {
        }
        // A program that hangs is ended after 5 s, and counts as such.
        int st = 0;
        while (waitpid(pid, &st, WNOHANG) == 0) {
            if (dsp_now_ms() - esc > 5000)
                kill(pid, SIGKILL);
            usleep(1000);
        }
        int64_t took = dsp_now_ms() - esc;
        pid = -1;
        status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return took;
    }

    // False at the end of the program's output.
    bool collect(int timeout_ms)
    {
        pollfd p = {out, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return true;
        char buf[4096];
        ssize_t n = read(out, buf, sizeof buf);
        if (n <= 0)
            return false;
        text.append(buf, (size_t)n);
        return true;
    }

    std::string last_line() const
    {
        if (text.size() < 2 || text.back() != '\n')
            return "";
        size_t start = text.rfind('\n', text.size() - 2);
        return text.substr(start == std::string::npos ? 0 : start + 1, text.size() - 1 - (start + 1));
    }

    // No process left behind: every orphan would have come to this subreaper.
    void expect_no_process_left()
    {
        errno = 0;
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }

    dsp_card card;
    pid_t pid = -1;
    int in = -1, out = -1;
    int64_t started_ms = 0;
    std::string text;
    int status = -2;
};

// A card that stops taking bytes holds the sound process in its write: Esc still ends the
// program with the farewell of the running part well within a second, and nothing is left.
TEST_F(ShowWithCard, EscEndsTheShowWhileTheCardHasStopped)
{
    start();
    run_until(1500, true);
    std::vector<pid_t> sound = children_of(pid);
    ASSERT_EQ(sound.size(), 1u);
    uint64_t played = card.played;
    run_until(2500, false);
    int64_t took = quit();
    EXPECT_GT(played, 0u);
    EXPECT_LT(took, 1000);
    EXPECT_EQ(status, 1);
    std::string line = last_line();
    EXPECT_TRUE(line == "Meinaan, sano." || line == "Juu-sano.") << text;
    expect_no_process_left();
}

// A sound process killed early in the show is reaped at once, and the song goes on at the
// timer's rate: an Esc 24 s after the start (17 to 24 s of music, part C, which runs from 14.6
// to 36.6 s) gives that part's farewell, not the one of the part in which the sound ended.
TEST_F(ShowWithCard, ShowOutlivesItsSoundProcess)
{
    start();
    run_until(3000, true);
    std::vector<pid_t> sound = children_of(pid);
    ASSERT_EQ(sound.size(), 1u);
    ASSERT_EQ(kill(sound[0], SIGKILL), 0);
    run_until(3500, true);
    // Reaped: not even a zombie entry is left.
    EXPECT_NE(access(("/proc/" + std::to_string(sound[0])).c_str(), F_OK), 0);
    EXPECT_TRUE(children_of(pid).empty());
    run_until(24000, true);
    int64_t took = quit();
    EXPECT_LT(took, 1000);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(last_line(), "Kuin kaunis Jurmala") << text;
    expect_no_process_left();
}

} // namespace
