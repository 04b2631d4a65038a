// Packing of the visible screen into a Linux framebuffer's pixel layout.
#pragma once
#include <cstdint>

struct vga_fb_format {
    int32_t bytes_per_pixel;    // 2, 3 or 4
    int32_t line_bytes;
    int32_t width, height;      // the framebuffer's visible size
    int32_t red_offset, red_length;
    int32_t green_offset, green_length;
    int32_t blue_offset, blue_length;
};

// Writes a w x h picture of R, G, B bytes at the top left of the framebuffer memory fb,
// clipped to the framebuffer's size; pixels are stored little-endian.
void vga_fb_pack(const uint8_t *rgb, int32_t w, int32_t h, uint8_t *fb, const vga_fb_format *f);

// The framebuffer device that the first graphics mode set opens; tests point it elsewhere.
extern const char *vga_fb_device;
