// Without a usable framebuffer the card runs headless and says so on standard error, one line
// a show however many modes it sets.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vga.h"
#include "platform/vga_fb.h"

namespace {

struct device_case {
    const char *name;
    const char *device;
    const char *why;   // the reason that the line must give
};

// In a child: stdin from /dev/null, stderr into a pipe, two shows with two mode sets each;
// returns what reached standard error.
std::string stderr_of_two_shows(const char *device)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        dup2(fds[1], 2);
        vga_fb_device = device;
        vga_setmode(TEXT);
        for (int show = 0; show < 2; show++) {
            vga_setmode(G320x200x256);
            vga_setmode(G640x480x64K);
            vga_setdisplaystart(0);
            vga_setmode(TEXT);
        }
        _exit(0);
    }
    close(fds[1]);
    std::string err;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        err.append(buf, (size_t)n);
    close(fds[0]);
    int status;
    waitpid(pid, &status, 0);
    return err;
}

TEST(Headless, OneLineOnStandardErrorWithTheReason)
{
    const device_case cases[] = {
        {"no such device", "/nonexistent/fb0",
         "/nonexistent/fb0: cannot open: No such file or directory"},
        {"not a framebuffer", "/dev/null",
         "/dev/null: not a framebuffer: Inappropriate ioctl for device"},
    };
    for (const device_case &c : cases) {
        const std::string line =
            std::string("vorta: the picture is not shown: no usable framebuffer device (") + c.why +
            ")\n";
        EXPECT_EQ(stderr_of_two_shows(c.device), line + line) << c.name;
    }
}

}  // namespace
