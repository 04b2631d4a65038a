// The Linux framebuffer device: shows the card's visible screen when one can be used.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/vga_card.h"
#include "platform/vga_fb.h"

// -1 while no device is mapped; vga_fb_shown, vga_fb_blank and vga_fb_present all key on it.
static int vga_fb_fd = -1;
static uint8_t *vga_fb_mem;
static size_t vga_fb_size;
static uint8_t *vga_fb_visible;   // the visible area's top-left pixel
static vga_fb_format vga_fb_layout;

static int vga_fb_sys_ioctl(int fd, unsigned long request, void *arg)
{
    return ioctl(fd, request, arg);
}

int (*vga_fb_ioctl)(int fd, unsigned long request, void *arg) = vga_fb_sys_ioctl;

// Each colour field must be 1 to 8 bits wide and lie within a 32-bit pixel word.
static bool vga_fb_length_ok(const fb_bitfield &b)
{
    return b.length >= 1 && b.length <= 8 && b.offset + b.length <= 32;
}

const char *vga_fb_device = "/dev/fb0";

// Set once a show (graphics modes up to TEXT) has been told that it runs headless.
static bool vga_fb_told;

// Without a usable device the card runs headless; the first mode set of a show says so on
// standard error, and why, since nothing else would.
static void vga_fb_headless(const char *why, int err)
{
    // One notice per show; vga_fb_close clears the flag so the next show reports again.
    if (vga_fb_told)
        return;
    vga_fb_told = true;
    std::fprintf(stderr,
                 "vorta: the picture is not shown: no usable framebuffer device (%s: %s%s%s)\n",
                 vga_fb_device, why, err ? ": " : "", err ? std::strerror(err) : "");
}

static void vga_fb_map()
{
    struct fb_var_screeninfo var;
    struct fb_fix_screeninfo fix;
    int fd = open(vga_fb_device, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        vga_fb_headless("cannot open", errno);
        return;
    }
    if (vga_fb_ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 ||
        vga_fb_ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
        vga_fb_headless("not a framebuffer", errno);
        close(fd);
        return;
    }
    if (fix.type != FB_TYPE_PACKED_PIXELS ||
        (var.bits_per_pixel != 16 && var.bits_per_pixel != 24 && var.bits_per_pixel != 32) ||
        !vga_fb_length_ok(var.red) || !vga_fb_length_ok(var.green) || !vga_fb_length_ok(var.blue)) {
        vga_fb_headless("not packed pixels of 16, 24 or 32 bits", 0);
        close(fd);
        return;
    }
    uint64_t bpp = var.bits_per_pixel / 8;
    // The visible area must fit its memory: for example 1920 x 1080 at 4 bytes a pixel with no
    // offsets needs a line_length of at least 7,680 and an smem_len of at least 1,080 lines of it.
    if ((uint64_t)(var.xoffset + (uint64_t)var.xres) * bpp > fix.line_length ||
        (uint64_t)(var.yoffset + (uint64_t)var.yres) * fix.line_length > fix.smem_len) {
        vga_fb_headless("visible area outside its memory", 0);
        close(fd);
        return;
    }
    if (vga_fb_picture((int32_t)var.xres, (int32_t)var.yres).width > vga_fb_max_width) {
        vga_fb_headless("its 4:3 picture is wider than 8192 pixels", 0);
        close(fd);
        return;
    }
    // The whole device memory is mapped shared, so writes through it reach the screen.
    void *mem = mmap(nullptr, fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) {
        vga_fb_headless("cannot map", errno);
        close(fd);
        return;
    }
    // The state is set only after every check passed, so any failure leaves vga_fb_fd at -1 and
    // the card headless.
    vga_fb_fd = fd;
    vga_fb_mem = (uint8_t *)mem;
    vga_fb_size = fix.smem_len;
    // Offsets are applied here once, e.g. yoffset 480 with a line_length of 2,560 puts the visible
    // area 1,228,800 bytes in.
    vga_fb_visible = vga_fb_mem + (size_t)var.yoffset * fix.line_length + (size_t)var.xoffset * bpp;
    vga_fb_layout = {(int32_t)var.bits_per_pixel / 8, (int32_t)fix.line_length,
                     (int32_t)var.xres, (int32_t)var.yres,
                     (int32_t)var.red.offset, (int32_t)var.red.length,
                     (int32_t)var.green.offset, (int32_t)var.green.length,
                     (int32_t)var.blue.offset, (int32_t)var.blue.length};
}

void vga_fb_open()
{
    // A failed map is tried again on the next open; vga_fb_told keeps it from repeating the
    // notice.
    if (vga_fb_fd < 0)
        vga_fb_map();
}

bool vga_fb_shown()
{
    return vga_fb_fd >= 0;
}

void vga_fb_blank()
{
    if (vga_fb_fd >= 0)
        vga_fb_clear(vga_fb_visible, &vga_fb_layout);
}

void vga_fb_present()
{
    if (vga_fb_fd >= 0)
        vga_fb_scale(vga_fb_visible, &vga_fb_layout);
}

void vga_fb_close()
{
    // Cleared before the descriptor check, so a show that never opened the device still gets its
    // notice next time.
    vga_fb_told = false;
    if (vga_fb_fd < 0)
        return;
    munmap(vga_fb_mem, vga_fb_size);
    close(vga_fb_fd);
    vga_fb_fd = -1;
}
