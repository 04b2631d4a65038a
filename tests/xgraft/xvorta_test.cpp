// Xvorta as a program: its menus, its window in a private Xvfb, and the way out without a server.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/xgraft/xt_proc.h"
#include "xgraft/vid_x11.h"

namespace {

// Waiting for the program's window or picture is no real-time check: a loaded machine may take
// many seconds to start it.
constexpr double patience_seconds = 30;

// A window that goes away between the listing of the windows and the question of its name (the
// killed program's, which the server drops at any moment) answers BadWindow; Xlib's own handler
// would end the test's process for it. Any other error fails the test.
int ignore_bad_window(Display *, XErrorEvent *e)
{
    if (e->error_code != BadWindow)
        ADD_FAILURE() << "X error " << (int)e->error_code << " on request " << (int)e->request_code;
    return 0;
}

// The top-level window with the demo's title, or 0 when none has appeared yet.
Window find_window(Display *d)
{
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n && !found; i++) {
        char *name = nullptr;
        if (XFetchName(d, children[i], &name) && name) {
            if (std::string(name) == "Velkor 5 in X")
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

Window wait_window(Display *d, double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (Window w = find_window(d))
            return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

class XvortaServer : public ::testing::TestWithParam<int> {
protected:
    xt_xvfb server{};
    Display *look = nullptr;

    void SetUp() override
    {
        server = xt_xvfb_start(GetParam());
        ASSERT_FALSE(server.display.empty()) << "Xvfb did not start: " << server.why;
        look = XOpenDisplay(server.display.c_str());
        ASSERT_NE(look, nullptr);
        XSetErrorHandler(ignore_bad_window);
    }
    void TearDown() override
    {
        if (look)
            XCloseDisplay(look);
        xt_xvfb_stop(server);
    }
};

struct size_case {
    const char *name;
    std::string answer; // the pixel-size answer after the sound answer "0"
    bool end_input;     // input ends after the answer
    int width, height;
};

const size_case size_cases[] = {
    {"one", "1\n", false, 320, 240}, {"x", "x\n", false, 320, 240},  {"empty_line", "\n", false, 320, 240},
    {"end_of_input", "", true, 320, 240}, {"two", "2\n", false, 640, 480},
};

TEST_P(XvortaServer, PixelSizeAnswerSetsTheWindow)
{
    for (const size_case &c : size_cases) {
        SCOPED_TRACE(c.name);
        xt_child x = xt_spawn({XT_XVORTA}, "", server.display);
        xt_write(x, "0\n" + c.answer);
        if (c.end_input)
            xt_close_input(x);
        Window w = wait_window(look, patience_seconds);
        ASSERT_NE(w, 0u);
        XWindowAttributes wa;
        ASSERT_TRUE(XGetWindowAttributes(look, w, &wa));
        EXPECT_EQ(wa.width, c.width);
        EXPECT_EQ(wa.height, c.height);
        xt_kill(x);
        XSync(look, False);
        // The server drops the window with the killed client.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (find_window(look) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

class XvortaTwoByte : public XvortaServer {};

TEST_P(XvortaTwoByte, DoublePixelsLeaveOddLinesBlack)
{
    xt_child x = xt_spawn({XT_XVORTA}, "", server.display);
    xt_write(x, "0\n2\n");
    Window w = wait_window(look, patience_seconds);
    ASSERT_NE(w, 0u);
    // Let the show put a few frames with something on them.
    bool lit = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience_seconds);
    while (!lit && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        XImage *shot = XGetImage(look, w, 0, 0, 640, 480, AllPlanes, ZPixmap);
        ASSERT_NE(shot, nullptr);
        int odd_lit = 0;
        for (int y = 0; y < 480; y++)
            for (int px = 0; px < 640; px++) {
                if (!XGetPixel(shot, px, y))
                    continue;
                if (y % 2)
                    odd_lit++;
                else
                    lit = true;
            }
        XDestroyImage(shot);
        EXPECT_EQ(odd_lit, 0);
    }
    EXPECT_TRUE(lit) << "the show put no picture";
    xt_kill(x);
}

INSTANTIATE_TEST_SUITE_P(Depths, XvortaServer, ::testing::Values(24, 16, 8),
                         [](const auto &info) { return "depth" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Depth16, XvortaTwoByte, ::testing::Values(16));

// Without a display: the runtime's line on standard output, and the reason on standard error.
struct no_server_case {
    const char *name;
    const char *display; // "" leaves DISPLAY unset
    const char *reason;  // the standard error line
};

std::ostream &operator<<(std::ostream &os, const no_server_case &c)
{
    return os << c.name;
}

class XvortaNoServer : public ::testing::TestWithParam<no_server_case> {};

TEST_P(XvortaNoServer, SaysWhyAndExitsWithOne)
{
    const no_server_case &c = GetParam();
    // Nothing listens on display 9999 here.
    ASSERT_NE(access("/tmp/.X11-unix/X9999", F_OK), 0);
    xt_result r = xt_run({XT_XVORTA}, "", "0\n1\n", c.display);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Select your sound device:\n"
                     "0 - None\n"
                     "1 - /dev/dsp 8-bit\n"
                     "2 - /dev/dsp 16-bit\n"
                     "Choose pixel size:\n1 - Normal pixels (Grayscale in 8-bit)\n"
                     "2 - Double pixels (Colour in 8-bit)\n"
                     "Esc pressed or mode not found. Exiting.\n");
    EXPECT_EQ(r.err, c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Display, XvortaNoServer,
    ::testing::Values(
        no_server_case{"unset", "", "Xvorta: cannot open an X display: DISPLAY is not set\n"},
        no_server_case{"no_server", ":9999",
                       "Xvorta: cannot open the X display \":9999\" (DISPLAY=:9999)\n"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
