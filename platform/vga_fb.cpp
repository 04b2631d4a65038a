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

static int vga_fb_fd = -1;
static uint8_t *vga_fb_mem;
static size_t vga_fb_size;
static vga_fb_format vga_fb_layout;
static uint8_t vga_fb_rgb[640 * 480 * 3];

static uint32_t vga_fb_field(uint8_t v, int32_t offset, int32_t length)
{
    return (uint32_t)(v >> (8 - length)) << offset;
}

void vga_fb_pack(const uint8_t *rgb, int32_t w, int32_t h, uint8_t *fb, const vga_fb_format *f)
{
    int32_t cw = w < f->width ? w : f->width;
    int32_t ch = h < f->height ? h : f->height;
    for (int32_t y = 0; y < ch; y++) {
        const uint8_t *s = rgb + y * w * 3;
        uint8_t *d = fb + y * f->line_bytes;
        for (int32_t x = 0; x < cw; x++, s += 3, d += f->bytes_per_pixel) {
            uint32_t v = vga_fb_field(s[0], f->red_offset, f->red_length) |
                         vga_fb_field(s[1], f->green_offset, f->green_length) |
                         vga_fb_field(s[2], f->blue_offset, f->blue_length);
            for (int32_t b = 0; b < f->bytes_per_pixel; b++)
                d[b] = (uint8_t)(v >> (8 * b));
        }
    }
}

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
    if (vga_fb_told)
        return;
    vga_fb_told = true;
    std::fprintf(stderr,
                 "vorta: the picture is not shown: no usable framebuffer device (%s: %s%s%s)\n",
                 vga_fb_device, why, err ? ": " : "", err ? std::strerror(err) : "");
}

void vga_fb_open()
{
    struct fb_var_screeninfo var;
    struct fb_fix_screeninfo fix;
    if (vga_fb_fd >= 0)
        return;
    int fd = open(vga_fb_device, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        vga_fb_headless("cannot open", errno);
        return;
    }
    if (ioctl(fd, FBIOGET_VSCREENINFO, &var) != 0 || ioctl(fd, FBIOGET_FSCREENINFO, &fix) != 0) {
        vga_fb_headless("not a framebuffer", errno);
        close(fd);
        return;
    }
    if (fix.type != FB_TYPE_PACKED_PIXELS ||
        (var.bits_per_pixel != 16 && var.bits_per_pixel != 24 && var.bits_per_pixel != 32) ||
        !vga_fb_length_ok(var.red) || !vga_fb_length_ok(var.green) || !vga_fb_length_ok(var.blue) ||
        (size_t)fix.line_length * var.yres > fix.smem_len) {
        vga_fb_headless("not packed pixels of 16, 24 or 32 bits", 0);
        close(fd);
        return;
    }
    void *mem = mmap(nullptr, fix.smem_len, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mem == MAP_FAILED) {
        vga_fb_headless("cannot map", errno);
        close(fd);
        return;
    }
    vga_fb_fd = fd;
    vga_fb_mem = (uint8_t *)mem;
    vga_fb_size = fix.smem_len;
    vga_fb_layout = {(int32_t)var.bits_per_pixel / 8, (int32_t)fix.line_length,
                     (int32_t)var.xres, (int32_t)var.yres,
                     (int32_t)var.red.offset, (int32_t)var.red.length,
                     (int32_t)var.green.offset, (int32_t)var.green.length,
                     (int32_t)var.blue.offset, (int32_t)var.blue.length};
}

void vga_fb_present()
{
    const vga_modeinfo *m = vga_state.mode;
    if (vga_fb_fd < 0 || !m || !vga_readback(vga_fb_rgb, sizeof vga_fb_rgb))
        return;
    vga_fb_pack(vga_fb_rgb, m->width, m->height, vga_fb_mem, &vga_fb_layout);
}

void vga_fb_close()
{
    vga_fb_told = false;
    if (vga_fb_fd < 0)
        return;
    munmap(vga_fb_mem, vga_fb_size);
    close(vga_fb_fd);
    vga_fb_fd = -1;
}
