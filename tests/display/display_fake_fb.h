// Test helper: the framebuffer device that a case wants, standing in for the one the layer opens:
// none (a path that does not exist), one that cannot be used (four-bit planes, as a plain VGA
// card's framebuffer has), or a usable 64x48 XRGB one whose memory is a file. The old device
// and ioctl are put back after.
#pragma once
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <linux/fb.h>
#include <string>
#include <unistd.h>

#include "platform/vga_fb.h"

enum class display_fb_kind { none, unusable, usable };

struct display_fb_case {
    const char *name;
    display_fb_kind kind;
};

inline const display_fb_case display_fb_cases[] = {
    {"no framebuffer", display_fb_kind::none},
    {"a framebuffer that is not usable", display_fb_kind::unusable},
    {"a usable framebuffer", display_fb_kind::usable},
};

inline display_fb_kind display_fb_answering;
constexpr uint32_t display_fb_width = 64, display_fb_height = 48;

inline int display_fb_ioctl(int, unsigned long request, void *arg)
{
    bool usable = display_fb_answering == display_fb_kind::usable;
    if (request == FBIOGET_VSCREENINFO) {
        fb_var_screeninfo var = {};
        var.xres = var.xres_virtual = display_fb_width;
        var.yres = var.yres_virtual = display_fb_height;
        var.bits_per_pixel = usable ? 32 : 4;
        if (usable) {
            var.red = {16, 8, 0};
            var.green = {8, 8, 0};
            var.blue = {0, 8, 0};
        }
        *(fb_var_screeninfo *)arg = var;
        return 0;
    }
    if (request == FBIOGET_FSCREENINFO) {
        fb_fix_screeninfo fix = {};
        fix.type = usable ? FB_TYPE_PACKED_PIXELS : FB_TYPE_VGA_PLANES;
        fix.line_length = usable ? display_fb_width * 4 : display_fb_width / 8;
        fix.smem_len = fix.line_length * display_fb_height;
        *(fb_fix_screeninfo *)arg = fix;
        return 0;
    }
    errno = ENOTTY;
    return -1;
}

struct display_fb {
    std::string path;
    const char *saved_device;
    int (*saved_ioctl)(int, unsigned long, void *);

    explicit display_fb(display_fb_kind kind)
        : saved_device(vga_fb_device), saved_ioctl(vga_fb_ioctl)
    {
        display_fb_answering = kind;
        if (kind == display_fb_kind::none) {
            vga_fb_device = "/nonexistent/fb0";
            return;
        }
        path = ::testing::TempDir() + "display_fb_XXXXXX";
        int fd = mkstemp(path.data());
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, display_fb_width * 4 * display_fb_height), 0);
        close(fd);
        vga_fb_device = path.c_str();
        vga_fb_ioctl = display_fb_ioctl;
    }
    display_fb(const display_fb &) = delete;
    display_fb &operator=(const display_fb &) = delete;

    ~display_fb()
    {
        vga_fb_device = saved_device;
        vga_fb_ioctl = saved_ioctl;
        if (!path.empty())
            unlink(path.c_str());
    }
};
