// Video memory of the modelled card: the window, palette, display start, planes and lines.
#include <cstring>

#include "platform/vga_card.h"

// In planar modes the memory holds four planes of vga_plane_size bytes each, plane p starting at p
// * vga_plane_size; graph_mem points at the whole memory until vga_copytoplane points it at the
// plane it wrote.
uint8_t vga_memory[vga_memory_size];
uint8_t *graph_mem = vga_memory;

int32_t vga_setpalette(int32_t index, int32_t red, int32_t green, int32_t blue)
{
    if (index < 0 || index > 255)
        return -1;
    // Only the low 6 bits of each component are kept, so 64 stores 0; vga_widen stretches them to
    // 8 bits.
    vga_state.palette[index][0] = red & 63;
    vga_state.palette[index][1] = green & 63;
    vga_state.palette[index][2] = blue & 63;
    return 0;
}

void vga_getpalette(int32_t index, int32_t *red, int32_t *green, int32_t *blue)
{
    // The index is masked rather than checked: 256 reads entry 0.
    const uint8_t *c = vga_state.palette[index & 255];
    *red = c[0];
    *green = c[1];
    *blue = c[2];
}

int32_t vga_setdisplaystart(int32_t address)
{
    const vga_modeinfo *m = vga_state.mode;
    if (!m || address < 0)
        return -1;
    // A planar start counts pixels across all four planes, hence both sizes times 4: for 320x240
    // with 80-byte lines, 19200 bytes a plane show 76800 pixels.
    int32_t limit = m->planar ? vga_plane_size * 4 : vga_memory_size;
    int32_t shown = m->planar ? vga_screen_bytes(m) * 4 : vga_screen_bytes(m);
    if (address > limit - shown)
        return -1;
    vga_state.start = address;
    // The framebuffer is repainted at once, so the new page is seen without another draw.
    vga_fb_present();
    return 0;
}

int32_t vga_getdisplaystart()
{
    return vga_state.start;
}

void vga_copytoplane(const uint8_t *src, int32_t src_pitch, int32_t dst_offset, int32_t dst_pitch,
                     int32_t width, int32_t height, int32_t plane)
{
    const vga_modeinfo *m = vga_state.mode;
    if (!m || !m->planar || plane < 0 || plane > 3 || width < 0 || height < 0 || dst_offset < 0 ||
        dst_pitch < 0)
        return;
    // Only the last byte of the last row is checked, in 64 bits so large pitches cannot overflow;
    // an empty copy skips the check and copies nothing.
    if (height > 0 && width > 0 &&
        (int64_t)dst_offset + (int64_t)(height - 1) * dst_pitch + width > vga_plane_size)
        return;
    uint8_t *base = vga_memory + plane * vga_plane_size;
    for (int32_t y = 0; y < height; y++)
        std::memcpy(base + dst_offset + y * dst_pitch, src + y * src_pitch, width);
    vga_state.plane = plane;
    graph_mem = base;
}

int32_t vga_drawscanline(int32_t line, const uint8_t *pixels)
{
    const vga_modeinfo *m = vga_state.mode;
    if (!m || line < 0)
        return -1;
    int32_t limit = m->planar ? vga_plane_size : vga_memory_size;
    // A line counts only if all of it fits.
    if (line >= limit / m->line_bytes)
        return -1;
    if (!m->planar) {
        std::memcpy(vga_memory + line * m->line_bytes, pixels, m->line_bytes);
        return 0;
    }
    for (int32_t x = 0; x < m->width; x++)
        vga_memory[(x & 3) * vga_plane_size + line * m->line_bytes + (x >> 2)] = pixels[x];
    return 0;
}
