// The 200-line high- and true-colour mode sets (9, 12, 15, 18).
#include "display/cv.h"
#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"

// Two pages: page 1 is lines 200 to 399.
static int32_t vid_page_line(void *dst)
{
    return dst ? vid_squeeze_lines : 0;
}

int32_t vid_g320x200x32k_init()
{
    vid_blitter = vid_g320x200x32k_blit;
    return 1;
}

void vid_g320x200x32k_blit(void *dst, const uint32_t *frame, uint32_t)
{
    vid_blit_squeezed(vid_page_line(dst), frame, cv_rgb555, vid_frame_width);
}

int32_t vid_g320x200x64k_init()
{
    vid_blitter = vid_g320x200x64k_blit;
    return 1;
}

void vid_g320x200x64k_blit(void *dst, const uint32_t *frame, uint32_t)
{
    vid_blit_squeezed(vid_page_line(dst), frame, cv_rgb565, vid_frame_width);
}

int32_t vid_g320x200x16m_init()
{
    vid_blitter = vid_g320x200x16m_blit;
    return 1;
}

// cv_rgb888 counts groups of four pixels: 80 a row, 960 bytes.
void vid_g320x200x16m_blit(void *dst, const uint32_t *frame, uint32_t)
{
    vid_blit_squeezed(vid_page_line(dst), frame, cv_rgb888, vid_frame_width / 4);
}

int32_t vid_g320x200x16m32_init()
{
    vid_blitter = vid_g320x200x16m32_blit;
    return 1;
}

// The frame's pixels (B, G, R, 0) are the mode's pixels: rows go to the card uncopied.
void vid_g320x200x16m32_blit(void *dst, const uint32_t *frame, uint32_t)
{
    int32_t base = vid_page_line(dst);
    uint32_t row = 0;   // 16.16 source row
    for (int32_t y = 0; y < vid_squeeze_lines; y++, row += vid_squeeze_step)
        vga_drawscanline(base + y, (const uint8_t *)(frame + (row >> 16) * vid_frame_width));
}
