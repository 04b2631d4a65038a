// Grey mode sets: 320x200 linear (set 3) and 320x240 in four planes with two pages (set 6).
#include "display/cv.h"
#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"

int32_t vid_g320x200x256_init()
{
    vid_blitter = vid_g320x200x256_blit;
    vid_palette_grey96();
    return 1;
}

// One page: writes the screen directly through the window, whatever page it is given.
void vid_g320x200x256_blit(void *, const uint32_t *frame, uint32_t)
{
    uint32_t row = 0;   // 16.16 source row
    for (int32_t y = 0; y < vid_squeeze_lines; y++, row += vid_squeeze_step) {
        cv_count = vid_frame_width;
        cv_src = (const uint8_t *)(frame + (row >> 16) * vid_frame_width);
        cv_dst = graph_mem + vid_frame_width * y;
        cv_gray8();
    }
}

int32_t vid_g320x240x256_init()
{
    vid_blitter = vid_g320x240x256_blit;
    vid_palette_grey96();
    return 1;
}

// 80 bytes a line in each plane; page 1 starts 19,200 bytes into each plane. A plane is
// selected once a row by a one-byte copy to offset 38,400, past both pages, which leaves the
// window on that plane for the row's 80-byte job.
void vid_g320x240x256_blit(void *dst, const uint32_t *frame, uint32_t)
{
    int32_t base = dst ? 19200 : 0;
    for (int32_t r = 0; r < vid_frame_rows; r++)
        for (int32_t p = 0; p < 4; p++) {
            vga_copytoplane(vid_line_buf, 1, 38400, 1, 1, 1, p);
            cv_count = 80;
            cv_src = (const uint8_t *)(frame + r * vid_frame_width + p);
            cv_dst = graph_mem + base + 80 * r;
            cv_gray8_planar();
        }
}
