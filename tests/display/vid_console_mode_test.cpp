// The console back-end puts the virtual console in graphics mode from a successful vid_open to
// vid_restore (the way out after Esc and after the full show) when the picture is shown on the
// framebuffer, and leaves it text when it is not; through a recorded ioctl.
#include <cerrno>
#include <gtest/gtest.h>
#include <linux/kd.h>
#include <vector>

#include "platform/vga_console.h"
#include "tests/display/display_console.h"
#include "tests/display/display_fake_fb.h"

namespace {

std::vector<unsigned long> console_modes;   // the KDSETMODE arguments, in order

int console_on_stdout(int fd, unsigned long request, unsigned long arg)
{
    if (fd != 1) {
        errno = ENOTTY;
        return -1;
    }
    if (request == KDGETMODE)
        *(int *)arg = KD_TEXT;
    else if (request == KDSETMODE)
        console_modes.push_back(arg);
    return 0;
}

TEST_F(ConsoleTest, VirtualConsoleInGraphicsFromOpenToRestoreWhenThePictureIsShown)
{
    using modes = std::vector<unsigned long>;
    int (*saved)(int, unsigned long, unsigned long) = vga_console_ioctl;
    vga_console_ioctl = console_on_stdout;
    for (const display_fb_case &c : display_fb_cases) {
        SCOPED_TRACE(c.name);
        display_fb fb(c.kind);
        bool shown = c.kind == display_fb_kind::usable;
        reset();
        console_modes.clear();

        // A failed open (no such key, a missing mode) leaves the console alone.
        EXPECT_EQ(open_with("0\n"), 0);
        vga_markmissing(G320x200x16M32, 1);
        EXPECT_EQ(open_with("7\n"), 0);
        EXPECT_TRUE(console_modes.empty());

        ASSERT_EQ(open_with("2\n"), 1);
        EXPECT_EQ(console_modes, shown ? modes{KD_GRAPHICS} : modes{});
        std::vector<uint32_t> f = display_frame(5);
        vid_show(f.data());
        vid_show(f.data());
        vid_restore();
        EXPECT_EQ(console_modes, (shown ? modes{KD_GRAPHICS, KD_TEXT} : modes{}));
        vid_close();
        EXPECT_EQ(console_modes.size(), shown ? 2u : 0u);
    }
    vga_console_ioctl = saved;
}

}  // namespace
