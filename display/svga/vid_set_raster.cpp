// Raster mode sets, 360x480 in four planes (set 7) and 640x480 with two pages (set 4).
#include <cstring>

#include "display/cv.h"
#include "display/svga/vid_svga.h"
#include "display/vid.h"
#include "platform/vga.h"

int32_t vid_g360x480x256_init()
{
    vid_blitter = vid_g360x480x256_blit;
    vid_palette_raster();
    vid_raster_table_init();
    return 1;
}

// 90 bytes a line in each plane; row r becomes lines 2r (red) and 2r + 1 (green-blue) in
// columns 20 to 339. A plane is selected by a one-byte copy to offset 43,200, just past the
// 480 lines. One page: the page it is given is ignored.
void vid_g360x480x256_blit(void *, const uint32_t *frame, uint32_t)
{
    for (int32_t r = 0; r < vid_frame_rows; r++)
        for (int32_t p = 0; p < 4; p++) {
            vga_copytoplane(vid_line_buf, 1, 43200, 1, 1, 1, p);
            cv_count = 80;
            cv_src = (const uint8_t *)(frame + r * vid_frame_width + p);
            cv_dst = graph_mem + 5 + 180 * r;
            cv_raster_planar();
        }
}

int32_t vid_g640x480x256_init()
{
    vid_blitter = vid_g640x480x256_blit;
    vid_palette_raster();
    vid_raster_table_init();
    std::memset(vid_line_buf, 0, sizeof vid_line_buf);
    return 1;
}

// Row r becomes two lines of 2x2 blocks; page 1 is lines 480 to 959.
void vid_g640x480x256_blit(void *dst, const uint32_t *frame, uint32_t)
{
    int32_t base = dst ? 480 : 0;
    for (int32_t r = 0; r < vid_frame_rows; r++) {
        cv_count = vid_frame_width;
        cv_src = (const uint8_t *)(frame + r * vid_frame_width);
        cv_dst = vid_line_buf;
        cv_raster_2x2();
        vga_drawscanline(base + 2 * r, vid_line_buf);
        vga_drawscanline(base + 2 * r + 1, vid_line_buf + 640);
    }
}
