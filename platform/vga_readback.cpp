// Read-back of the visible screen: display start, planes and palette applied.
#include "platform/vga_card.h"

// Widens an n-bit component to 8 bits by repeating its top bits.
static uint8_t vga_widen6(uint32_t v) { return (uint8_t)(v << 2 | v >> 4); }
// 31 becomes 248 | 7 = 255 and 0 stays 0, so full and empty stay exact; vga_widen6 likewise takes
// 63 to 255.
static uint8_t vga_widen5(uint32_t v) { return (uint8_t)(v << 3 | v >> 2); }

uint32_t vga_peek(int32_t x, int32_t y)
{
    const vga_modeinfo *m = vga_state.mode;
    if (!m || x < 0 || y < 0 || x >= m->width || y >= m->height)
        return 0;
    if (m->planar) {
        // The display start counts pixels, so a quarter of it is the byte offset inside each
        // plane; x = 5 reads plane 1, byte 1.
        int32_t at = vga_state.start / 4 + y * m->line_bytes + (x >> 2);
        return vga_memory[(x & 3) * vga_plane_size + at];
    }
    const uint8_t *p = vga_memory + vga_state.start + y * m->line_bytes + x * m->bytes_per_pixel;
    switch (m->bytes_per_pixel) {
    case 1:
        return p[0];
    case 2:
        return (uint32_t)p[0] | (uint32_t)p[1] << 8;
    default:
        // A 32-bit pixel's fourth byte is never read.
        return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16;
    }
}

void vga_widen(const vga_modeinfo *m, uint32_t v, uint8_t *rgb)
{
    if (m->bytes_per_pixel == 1) {
        const uint8_t *c = vga_state.palette[v & 255];
        rgb[0] = vga_widen6(c[0]);
        rgb[1] = vga_widen6(c[1]);
        rgb[2] = vga_widen6(c[2]);
    } else if (m->bytes_per_pixel == 2 && (m->mode == G320x200x64K || m->mode == G640x480x64K)) {
        rgb[0] = vga_widen5(v >> 11 & 31);
        rgb[1] = vga_widen6(v >> 5 & 63);
        rgb[2] = vga_widen5(v & 31);
    } else if (m->bytes_per_pixel == 2) {
        rgb[0] = vga_widen5(v >> 10 & 31);
        rgb[1] = vga_widen5(v >> 5 & 31);
        rgb[2] = vga_widen5(v & 31);
    } else {
        rgb[0] = (uint8_t)(v >> 16);
        rgb[1] = (uint8_t)(v >> 8);
        rgb[2] = (uint8_t)v;
    }
}

int32_t vga_readback(uint8_t *rgb, int32_t size)
{
    const vga_modeinfo *m = vga_state.mode;
    // The buffer needs three bytes a pixel, 192000 for 320x200, else nothing is written; rows go
    // top to bottom as red, green, blue.
    if (!m || size < m->width * m->height * 3)
        return 0;
    for (int32_t y = 0; y < m->height; y++)
        for (int32_t x = 0; x < m->width; x++, rgb += 3)
            vga_widen(m, vga_peek(x, y), rgb);
    return 1;
}
