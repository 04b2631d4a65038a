// The virtual console in graphics mode while a graphics mode is set, through a recorded ioctl:
// switched once, switched back on TEXT and on every way out, left alone when not a console.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/vga.h"
#include "platform/vga_console.h"

namespace {

struct call {
    int fd;
    unsigned long request;
    unsigned long arg;   // 0 for KDGETMODE, whose argument is a pointer
};

// The recorder: `console_fd` answers KDGETMODE as a virtual console in text mode, every other
// descriptor refuses it as a pseudo-terminal does. Calls go to a fixed list and, in a forked
// child, also down a pipe (write is safe in the signal handlers that make some of them).
int console_fd = -1;
int record_pipe = -1;
call calls[64];
int call_count;

int record_ioctl(int fd, unsigned long request, unsigned long arg)
{
    call c = {fd, request, request == KDGETMODE ? 0 : arg};
    if (call_count < 64)
        calls[call_count++] = c;
    if (record_pipe >= 0)
        (void)!write(record_pipe, &c, sizeof c);
    if (fd != console_fd) {
        errno = ENOTTY;
        return -1;
    }
    if (request == KDGETMODE)
        *(int *)arg = KD_TEXT;
    return 0;
}

std::vector<call> recorded()
{
    return std::vector<call>(calls, calls + call_count);
}

bool is_set(const call &c, int fd, unsigned long mode)
{
    return c.fd == fd && c.request == KDSETMODE && c.arg == mode;
}

int set_calls(const std::vector<call> &v)
{
    int n = 0;
    for (const call &c : v)
        n += c.request == KDSETMODE;
    return n;
}

struct recorder {
    recorder(int fd)
    {
        console_fd = fd;
        call_count = 0;
        vga_console_ioctl = record_ioctl;
    }
    ~recorder() { vga_setmode(TEXT); }
};

TEST(VirtualConsole, GraphicsWhileAModeIsSetAndTextOnText)
{
    struct where_case {
        const char *name;
        int console;      // the standard descriptor that is the console
    };
    const where_case cases[] = {
        {"standard input", 0}, {"standard output", 1}, {"standard error", 2}};
    for (const where_case &c : cases) {
        recorder r(c.console);
        ASSERT_EQ(vga_setmode(G320x200x256), 0);
        std::vector<call> v = recorded();
        ASSERT_EQ((int)v.size(), c.console + 2) << c.name;   // asks 0 up to the console, then sets
        for (int fd = 0; fd <= c.console; fd++)
            EXPECT_TRUE(v[fd].fd == fd && v[fd].request == KDGETMODE) << c.name;
        EXPECT_TRUE(is_set(v.back(), c.console, KD_GRAPHICS)) << c.name;

        // Another graphics mode keeps the console as it is.
        ASSERT_EQ(vga_setmode(G640x480x64K), 0);
        EXPECT_EQ((int)recorded().size(), c.console + 2) << c.name;

        ASSERT_EQ(vga_setmode(TEXT), 0);
        v = recorded();
        ASSERT_EQ((int)v.size(), c.console + 3) << c.name;
        EXPECT_TRUE(is_set(v.back(), c.console, KD_TEXT)) << c.name;
        // A second TEXT, and a graphics mode refused by the card, touch nothing.
        vga_setmode(TEXT);
        vga_markmissing(G320x200x16M32, 1);
        EXPECT_EQ(vga_setmode(G320x200x16M32), -1);
        vga_markmissing(G320x200x16M32, 0);
        EXPECT_EQ((int)recorded().size(), c.console + 3) << c.name;

        // The next show switches it again.
        ASSERT_EQ(vga_setmode(G320x240x256), 0);
        EXPECT_TRUE(is_set(recorded().back(), c.console, KD_GRAPHICS)) << c.name;
    }
}

TEST(VirtualConsole, NothingOnATerminalThatIsNotOne)
{
    recorder r(-1);
    ASSERT_EQ(vga_setmode(G320x200x64K), 0);
    ASSERT_EQ(vga_setmode(TEXT), 0);
    std::vector<call> v = recorded();
    EXPECT_EQ(set_calls(v), 0);
    EXPECT_EQ((int)v.size(), 3);   // the three questions of the one graphics mode set
}

enum class ending { exit_call, sigterm, sigint, abort_call, sighup, forked_child_exits };

struct ending_case {
    const char *name;
    ending how;
    int signal;   // the signal that ends the child, 0 for a normal exit
};

// A child whose standard input is not a terminal (so only the console needs putting back) sets
// a graphics mode on a recorded console and ends as the case says; every call it made comes
// down a pipe, and the last must switch the console back to text.
TEST(VirtualConsole, TextAgainOnEveryWayOut)
{
    const ending_case cases[] = {
        {"exit", ending::exit_call, 0},
        {"SIGTERM", ending::sigterm, SIGTERM},
        {"SIGINT", ending::sigint, SIGINT},
        {"abort", ending::abort_call, SIGABRT},
        {"SIGHUP", ending::sighup, SIGHUP},
        {"a forked child exits first", ending::forked_child_exits, 0},
    };
    for (const ending_case &c : cases) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            int devnull = open("/dev/null", O_RDONLY);
            dup2(devnull, 0);
            record_pipe = fds[1];
            recorder r(0);
            vga_setmode(G320x200x16M);
            switch (c.how) {
            case ending::exit_call:
                std::exit(0);
            case ending::sigterm:
                raise(SIGTERM);
                break;
            case ending::sigint:
                raise(SIGINT);
                break;
            case ending::abort_call:
                std::abort();
            case ending::sighup:
                raise(SIGHUP);
                break;
            case ending::forked_child_exits: {
                // The sound process ends without switching its parent's console back; the
                // parent then leaves through TEXT and _exit (no exit handlers).
                pid_t inner = fork();
                if (inner == 0)
                    std::exit(0);
                int st;
                waitpid(inner, &st, 0);
                call mark = {-1, 0, 0};
                (void)!write(fds[1], &mark, sizeof mark);
                vga_setmode(TEXT);
                _exit(0);
            }
            }
            _exit(6);
        }
        close(fds[1]);
        std::vector<call> v;
        call one;
        while (read(fds[0], &one, sizeof one) == (ssize_t)sizeof one)
            v.push_back(one);
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.signal) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
                << c.name << ": " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": " << status;
        }
        ASSERT_GE(v.size(), 3u) << c.name;
        EXPECT_TRUE(is_set(v[1], 0, KD_GRAPHICS)) << c.name;
        EXPECT_TRUE(is_set(v.back(), 0, KD_TEXT)) << c.name;
        EXPECT_EQ(set_calls(v), 2) << c.name;
        if (c.how == ending::forked_child_exits) {
            ASSERT_EQ(v.size(), 4u) << c.name;
            EXPECT_EQ(v[2].fd, -1) << c.name << ": the inner child switched the console back";
        }
    }
}

}  // namespace
