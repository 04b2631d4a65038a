// The X11 back-end against a private Xvfb at depths 24, 16 and 8: menu answers, window,
// colormaps and the frame read back from the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "display/vid.h"
#include "tests/xgraft/xt_frame.h"
#include "tests/xgraft/xt_proc.h"
#include "xgraft/vid_x11.h"

// The back-end keeps its image record for the whole run and never destroys it; leak checks
// of sanitizer builds leave it alone.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer reads this as a list of "leak:<function>" lines and ignores leaks allocated
    // under those functions.
    return "leak:XCreateImage\n";
}

namespace {

// Standard input of the process, replaced by a pipe that holds the given bytes and then ends.
void feed_stdin(const std::string &bytes)
{
    int fds[2];
    // Everything is written before anything reads, so the answer must fit in the pipe's buffer.
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
    // Closing the write end makes reads reach end of input once the bytes are used up. The empty
    // case relies on this.
    close(fds[1]);
    // File descriptor 0 becomes the pipe's read end, and the extra descriptor is closed.
    dup2(fds[0], 0);
    close(fds[0]);
}

// The parameter is the Xvfb screen depth.
class VidX11Server : public ::testing::TestWithParam<int> {
protected:
    xt_xvfb server{};
    Display *look = nullptr; // the test's own connection, to look at what the back-end made
    bool opened = false;

    void SetUp() override
    {
        // The result's display name is empty on failure, and why then holds the reason.
        server = xt_xvfb_start(GetParam());
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start: " << server.why;
        // vid_open takes its server from DISPLAY, so the back-end reaches this private Xvfb.
        setenv("DISPLAY", server.display.c_str(), 1);
        look = XOpenDisplay(server.display.c_str());
        ASSERT_NE(look, nullptr);
        // The back-end's globals outlive each test. They are cleared so that a colormap, colours,
        // image bytes or a blitter from an earlier test cannot make this one pass.
        vid_x11_colormap = 0;
        std::memset(vid_x11_colors, 0, sizeof vid_x11_colors);
        std::memset(vid_x11_image_buf, 0, sizeof vid_x11_image_buf);
        vid_blitter = nullptr;
    }
    void TearDown() override
    {
        // The back-end is only restored and closed after an open that succeeded, so a failed open
        // is never closed twice.
        if (opened) {
            vid_restore();
            vid_close();
        }
        if (look)
            XCloseDisplay(look);
        xt_xvfb_stop(server);
    }
    int32_t open_with(const std::string &answer)
    {
        feed_stdin(answer);
        // opened tells TearDown whether a window is still up.
        opened = vid_open(320, 240, 32, 2) == 1;
        return opened;
    }
    bool pseudo_colour()
    {
        // This is checked through the test's own connection. At depth 8 Xvfb may give no
        // PseudoColor visual, and tests that need one skip.
        return DefaultVisual(look, DefaultScreen(look))->c_class == PseudoColor;
    }
};

struct answer_case {
    const char *name;
    std::string input;
    int width, height;
};

// Only a line whose first byte is '2' picks the 640 × 480 window, even with trailing junk or no
// newline. Anything else, including a leading space, an empty line or end of input, gives 320 ×
// 240.
const answer_case answer_cases[] = {
    {"one", "1\n", 320, 240},
    {"x", "x\n", 320, 240},
    {"empty_line", "\n", 320, 240},
    {"end_of_input", "", 320, 240},
    {"two", "2\n", 640, 480},
    {"two_no_newline", "2", 640, 480},
    {"long_line_of_two", "2" + std::string(300, 'z') + "\n", 640, 480},
    {"space_two", " 2\n", 320, 240},
};

TEST_P(VidX11Server, PixelSizeAnswersAndWindow)
{
    // Every answer opens and closes its own window on the same server, so each pass must close
    // fully before the next one starts.
    for (const answer_case &c : answer_cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(open_with(c.input), 1);
        EXPECT_EQ(vid_x11_width, c.width);
        EXPECT_EQ(vid_x11_height, c.height);
        XWindowAttributes wa;
        ASSERT_TRUE(XGetWindowAttributes(look, vid_x11_window, &wa));
        EXPECT_EQ(wa.width, c.width);
        EXPECT_EQ(wa.height, c.height);
        EXPECT_EQ(wa.border_width, 4);
        EXPECT_EQ(wa.map_state, IsViewable);
        char *name = nullptr;
        ASSERT_TRUE(XFetchName(look, vid_x11_window, &name));
        EXPECT_STREQ(name, "Velkor 5 in X");
        XFree(name);
        EXPECT_EQ(vid_esc_pressed(), 0);
        vid_restore();
        vid_close();
        // This is cleared after closing by hand, so TearDown does not close again.
        opened = false;
    }
}

TEST_P(VidX11Server, LeavesTheBytesAfterTheAnswerUnread)
{
    ASSERT_EQ(open_with("2 and more\nNEXT"), 1);
    char rest[5] = {};
    // After vid_open has taken "2 and more\n", the following bytes must still be readable on
    // descriptor 0.
    EXPECT_EQ(read(0, rest, 4), 4);
    EXPECT_STREQ(rest, "NEXT");
}

TEST_P(VidX11Server, WindowShowsTheConvertedFrame)
{
    if (GetParam() == 8 && !pseudo_colour())
        GTEST_SKIP() << "no PseudoColor visual at depth 8";
    std::vector<uint32_t> frame = xt_test_frame();
    for (const char *answer : {"1\n", "2\n"}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(open_with(answer), 1);
        // The set is chosen as the back-end chooses it, from the bytes per pixel it found and
        // whether the answer doubled the size.
        int set = vid_x11_set_for(vid_x11_bytes_per_pixel, answer[0] == '2');
        vid_show(frame.data());
        // The back-end's requests are flushed, so the test's own connection sees the window
        // already drawn.
        XSync(vid_x11_display, False);
        int w = xt_set_width(set), h = xt_set_height(set);
        // Only the image area of the chosen set is read back.
        XImage *shot = XGetImage(look, vid_x11_window, 0, 0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        ASSERT_NE(shot, nullptr);
        int bad = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                bad += XGetPixel(shot, x, y) != xt_expected_pixel(set, frame, x, y);
        EXPECT_EQ(bad, 0) << "set " << set;
        XDestroyImage(shot);
        vid_restore();
        vid_close();
        opened = false;
        // The image buffer is cleared between answers, so the second pass cannot match on bytes
        // left by the first.
        std::memset(vid_x11_image_buf, 0, sizeof vid_x11_image_buf);
    }
}

// Xvfb keeps 8 bits of each colour component, so the top byte is compared.
class VidX11OneByte : public VidX11Server {};

TEST_P(VidX11OneByte, ScreenGetsItsOwnColours)
{
    if (!pseudo_colour())
        GTEST_SKIP() << "no PseudoColor visual at depth 8";
    struct cell {
        const char *answer;
        unsigned long pixel;
        unsigned short red, green, blue;
    };
    // These are the same cells and values that VidX11Colours checks on the filled table, here read
    // back from the server.
    const cell cells[] = {
        {"1\n", 0, 0, 0, 0},
        {"1\n", 48, 32767, 32767, 32767},
        {"1\n", 95, 64852, 64852, 64852},
        {"2\n", 63, 64511, 0, 0},
        {"2\n", 168, 0, 8 * 0x1111, 2 * 65535 / 7},
        {"2\n", 255, 0, 65535, 65535},
    };
    for (const cell &c : cells) {
        SCOPED_TRACE(c.pixel);
        ASSERT_EQ(open_with(c.answer), 1);
        XSync(vid_x11_display, False);
        XWindowAttributes wa;
        ASSERT_TRUE(XGetWindowAttributes(look, vid_x11_window, &wa));
        // The window must use the back-end's own colormap, not the default one.
        EXPECT_EQ(wa.colormap, vid_x11_colormap);
        XColor got{};
        got.pixel = c.pixel;
        XQueryColor(look, vid_x11_colormap, &got);
        EXPECT_EQ(got.red >> 8, c.red >> 8);
        EXPECT_EQ(got.green >> 8, c.green >> 8);
        EXPECT_EQ(got.blue >> 8, c.blue >> 8);
        vid_restore();
        vid_close();
        opened = false;
        // The colormap is reset as SetUp does, so the next open makes a fresh one.
        vid_x11_colormap = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, VidX11Server, ::testing::Values(24, 16, 8),
                         [](const auto &info) { return "depth" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Depth8, VidX11OneByte, ::testing::Values(8));

TEST(VidX11NoServer, OpenFailsWithoutDisplay)
{
    unsetenv("DISPLAY");
    feed_stdin("1\n");
    // With no DISPLAY, vid_open returns 0. vid_close is still called after the failed open.
    EXPECT_EQ(vid_open(320, 240, 32, 2), 0);
    vid_close();
}

} // namespace
