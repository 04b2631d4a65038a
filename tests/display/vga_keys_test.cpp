// Keys from a terminal: raw during graphics, given back on TEXT and on every way out.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "platform/vga.h"

namespace {

// A pseudo-terminal pair; the slave side stands for the user's console.
struct pty {
    int master = -1;
    int slave = -1;
    std::string name;

    pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        name = ptsname(master);
        slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    }
    ~pty()
    {
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
    }
};

bool cooked(int fd)
{
    struct termios t;
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO) && (t.c_iflag & ICRNL);
}

bool raw(int fd)
{
    struct termios t;
    return tcgetattr(fd, &t) == 0 && !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) &&
           (t.c_lflag & ISIG) && t.c_cc[VMIN] == 0 && t.c_cc[VTIME] == 0 &&
           t.c_cc[VSUSP] == _POSIX_VDISABLE;
}

// Waits a bounded time for the next key.
int32_t next_key()
{
    for (int i = 0; i < 2000; i++) {
        int32_t k = vga_getkey();
        if (k)
            return k;
        usleep(1000);
    }
    return 0;
}

TEST(TerminalKeys, RawWhileAGraphicsModeIsSetAndGivenBackOnText)
{
    pty p;
    ASSERT_GE(p.slave, 0);
    ASSERT_TRUE(cooked(p.slave));
    int saved = dup(0);
    dup2(p.slave, 0);

    ASSERT_EQ(vga_setmode(G320x200x256), 0);
    EXPECT_TRUE(raw(p.slave));
    EXPECT_EQ(vga_getkey(), 0);
    ASSERT_EQ(write(p.master, "q\033z", 3), 3);
    EXPECT_EQ(next_key(), 'q');
    EXPECT_EQ(next_key(), 27);
    EXPECT_EQ(next_key(), 'z');
    EXPECT_EQ(vga_getkey(), 0);
    // A second mode set keeps the first saved state.
    ASSERT_EQ(vga_setmode(G640x480x64K), 0);
    EXPECT_TRUE(raw(p.slave));

    EXPECT_EQ(vga_setmode(TEXT), 0);
    EXPECT_TRUE(cooked(p.slave));
    struct sigaction sa;
    sigaction(SIGTERM, nullptr, &sa);
    EXPECT_EQ(sa.sa_handler, SIG_DFL);

    dup2(saved, 0);
    close(saved);
}

enum class ending { exit_call, sigterm, sigint_key, abort_call, sighup, forked_child_exits };

struct ending_case {
    const char *name;
    ending how;
    int signal;   // the signal that ends the child, 0 for a normal exit
};

// A child on its own session with the pseudo-terminal as its console sets a graphics mode and
// then ends as the case says; afterwards the terminal must be cooked again.
TEST(TerminalKeys, GivenBackOnEveryWayOut)
{
    const ending_case cases[] = {
        {"exit", ending::exit_call, 0},
        {"SIGTERM", ending::sigterm, SIGTERM},
        {"Ctrl-C typed", ending::sigint_key, SIGINT},
        {"abort", ending::abort_call, SIGABRT},
        {"SIGHUP", ending::sighup, SIGHUP},
        {"a forked child exits first", ending::forked_child_exits, 0},
    };
    for (const ending_case &c : cases) {
        pty p;
        ASSERT_GE(p.slave, 0);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            setsid();
            int tty = open(p.name.c_str(), O_RDWR);
            dup2(tty, 0);
            vga_setmode(G320x200x64K);
            if (c.how == ending::forked_child_exits) {
                pid_t inner = fork();
                if (inner == 0)
                    std::exit(0);
                int st;
                waitpid(inner, &st, 0);
                if (!raw(0))
                    _exit(3);
                vga_setmode(TEXT);
                _exit(cooked(0) ? 0 : 4);
            }
            char one = 1;
            if (write(ready[1], &one, 1) != 1)
                _exit(5);
            switch (c.how) {
            case ending::exit_call:
                std::exit(0);
            case ending::sigterm:
                raise(SIGTERM);
                break;
            case ending::abort_call:
                std::abort();
            case ending::sighup:
                raise(SIGHUP);
                break;
            default:
                for (int i = 0; i < 5000; i++) {
                    vga_getkey();
                    usleep(1000);
                }
            }
            _exit(6);
        }
        close(ready[1]);
        if (c.how != ending::forked_child_exits) {
            struct pollfd w = {ready[0], POLLIN, 0};
            ASSERT_EQ(poll(&w, 1, 5000), 1) << c.name;
            if (c.how == ending::sigint_key) {
                ASSERT_EQ(write(p.master, "\003", 1), 1);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(ready[0]);
        if (c.signal) {
            EXPECT_TRUE(WIFSIGNALED(status)) << c.name;
            EXPECT_EQ(WTERMSIG(status), c.signal) << c.name;
        } else {
            EXPECT_TRUE(WIFEXITED(status)) << c.name;
            EXPECT_EQ(WEXITSTATUS(status), 0) << c.name;
        }
        EXPECT_TRUE(cooked(p.slave)) << c.name;
    }
}

// Standard input that is not a terminal: bytes one at a time, none taken ahead.
TEST(PipedKeys, OneByteAtATimeWithoutWaiting)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int saved = dup(0);
    dup2(fds[0], 0);
    EXPECT_EQ(vga_getkey(), 0);
    ASSERT_EQ(write(fds[1], "\033\033x", 3), 3);
    EXPECT_EQ(vga_getkey(), 27);
    char rest[4];
    EXPECT_EQ(read(0, rest, sizeof rest), 2);
    close(fds[1]);
    EXPECT_EQ(vga_getkey(), 0);   // end of input counts as no key
    dup2(saved, 0);
    close(saved);
    close(fds[0]);
}

}  // namespace
