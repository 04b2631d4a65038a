// The virtual console in graphics mode while a graphics mode is shown on the framebuffer,
// through a recorded ioctl: switched once, switched back on TEXT and on every way out, left
// alone when not a console, and left text when the picture is not shown.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/vga.h"
#include "platform/vga_console.h"
#include "tests/display/display_fake_fb.h"
#include "tests/display/display_stdin.h"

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

TEST(VirtualConsole, GraphicsWhileThePictureIsShownAndTextOnText)
{
    display_fb fb(display_fb_kind::usable);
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
    display_fb fb(display_fb_kind::usable);
    recorder r(-1);
    ASSERT_EQ(vga_setmode(G320x200x64K), 0);
    ASSERT_EQ(vga_setmode(TEXT), 0);
    std::vector<call> v = recorded();
    EXPECT_EQ(set_calls(v), 0);
    EXPECT_EQ((int)v.size(), 3);   // the three questions of the one graphics mode set
}

// Without a picture the console stays text, so that the notice and the menus stay readable:
// however many mode sets and shows, it is never switched, so never switched back either.
TEST(VirtualConsole, LeftTextWhenThePictureIsNotShown)
{
    for (const display_fb_case &f : display_fb_cases) {
        if (f.kind == display_fb_kind::usable)
            continue;
        SCOPED_TRACE(f.name);
        display_fb fb(f.kind);
        recorder r(0);
        ::testing::internal::CaptureStderr();
        for (int show = 0; show < 2; show++) {
            ASSERT_EQ(vga_setmode(G320x200x256), 0);
            ASSERT_EQ(vga_setmode(G640x480x64K), 0);
            EXPECT_EQ(set_calls(recorded()), 0) << "show " << show;
            ASSERT_EQ(vga_setmode(TEXT), 0);
        }
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("vorta: the picture is not shown"), std::string::npos) << err;
        EXPECT_EQ(set_calls(recorded()), 0);
    }
}

bool terminal_raw(int fd)
{
    struct termios t;
    return tcgetattr(fd, &t) == 0 && !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO);
}

bool term_caught()
{
    struct sigaction sa;
    sigaction(SIGTERM, nullptr, &sa);
    return sa.sa_handler != SIG_DFL;
}

// The ways out are guarded while a graphics mode is set only when something needs putting back:
// a raw terminal or a console in graphics. Each mode set decides again, and TEXT unguards.
TEST(VirtualConsole, WaysOutGuardedOnlyWhileSomethingIsToPutBack)
{
    struct guard_case {
        const char *name;
        display_fb_kind fb;
        bool terminal;   // standard input a terminal (else a pipe)
        bool console;    // standard input a virtual console
        bool guarded;
    };
    const guard_case cases[] = {
        {"no framebuffer, a console", display_fb_kind::none, false, true, false},
        {"no framebuffer, a console on a terminal", display_fb_kind::none, true, true, true},
        {"unusable framebuffer, a console", display_fb_kind::unusable, false, true, false},
        {"usable framebuffer, a console", display_fb_kind::usable, false, true, true},
        {"usable framebuffer, no console", display_fb_kind::usable, false, false, false},
        {"usable framebuffer, a terminal", display_fb_kind::usable, true, false, true},
        {"no framebuffer, nothing", display_fb_kind::none, false, false, false},
    };
    ASSERT_FALSE(term_caught());
    for (const guard_case &c : cases) {
        SCOPED_TRACE(c.name);
        display_fb fb(c.fb);
        display_stdin in("", true);
        int master = -1;
        if (c.terminal) {
            master = posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(master, 0);
            ASSERT_EQ(grantpt(master), 0);
            ASSERT_EQ(unlockpt(master), 0);
            int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
            ASSERT_GE(slave, 0);
            dup2(slave, 0);
            close(slave);
        }
        {
            recorder r(c.console ? 0 : -1);
            ::testing::internal::CaptureStderr();
            for (int mode : {G320x200x256, G640x480x64K}) {
                ASSERT_EQ(vga_setmode(mode), 0);
                EXPECT_EQ(term_caught(), c.guarded) << "mode " << mode;
                EXPECT_EQ(terminal_raw(0), c.terminal) << "mode " << mode;
                bool switched = c.console && c.fb == display_fb_kind::usable;
                EXPECT_EQ(set_calls(recorded()), switched ? 1 : 0) << "mode " << mode;
            }
            ASSERT_EQ(vga_setmode(TEXT), 0);
            ::testing::internal::GetCapturedStderr();
            EXPECT_FALSE(term_caught());
            EXPECT_FALSE(terminal_raw(0));
        }
        if (master >= 0)
            close(master);
    }
}

enum class ending { exit_call, sigterm, sigint, abort_call, sighup, forked_child_exits };

struct ending_case {
    const char *name;
    ending how;
    int signal;   // the signal that ends the child, 0 for a normal exit
};

// A child whose standard input is not a terminal (so only the console needs putting back) sets
// a graphics mode on a recorded console and ends as the case says; every call it made comes
// down a pipe. With the picture shown the last must switch the console back to text; without
// it the console is never switched.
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
    for (const display_fb_case &f : display_fb_cases)
        for (const ending_case &c : cases) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            display_fb fb(f.kind);
            bool shown = f.kind == display_fb_kind::usable;
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(fds[0]);
                // Standard error too, where the notice of a headless show goes.
                int devnull = open("/dev/null", O_RDWR);
                dup2(devnull, 0);
                dup2(devnull, 2);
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
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            }
            if (!shown) {
                EXPECT_EQ(set_calls(v), 0);
                continue;
            }
            ASSERT_GE(v.size(), 3u);
            EXPECT_TRUE(is_set(v[1], 0, KD_GRAPHICS));
            EXPECT_TRUE(is_set(v.back(), 0, KD_TEXT));
            EXPECT_EQ(set_calls(v), 2);
            if (c.how == ending::forked_child_exits) {
                ASSERT_EQ(v.size(), 4u);
                EXPECT_EQ(v[2].fd, -1) << "the inner child switched the console back";
            }
        }
}

}  // namespace
