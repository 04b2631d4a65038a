// The 640x480 high-colour mode sets (10, 13), every pixel doubled across.
#include "display/cv.h"
#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"

// Only the even lines are drawn; the odd lines keep what the mode set left there. One page:
// the page is ignored.
static void vid_blit_doubled(const uint32_t *frame, void (*convert)())
{
    for (int32_t r = 0; r < vid_frame_rows; r++) {
        cv_count = vid_frame_width;
        cv_src = (const uint8_t *)(frame + r * vid_frame_width);
        cv_dst = vid_line_buf;
        convert();
        vga_drawscanline(2 * r, vid_line_buf);
    }
}

int32_t vid_g640x480x32k_init()
{
    vid_blitter = vid_g640x480x32k_blit;
    return 1;
}

void vid_g640x480x32k_blit(void *, const uint32_t *frame, uint32_t)
{
    vid_blit_doubled(frame, cv_rgb555_x2);
}

int32_t vid_g640x480x64k_init()
{
    vid_blitter = vid_g640x480x64k_blit;
    return 1;
}

void vid_g640x480x64k_blit(void *, const uint32_t *frame, uint32_t)
{
    vid_blit_doubled(frame, cv_rgb565_x2);
}
