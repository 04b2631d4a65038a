// Pieces shared by the console mode sets: the line buffer, the two palettes, the row squeeze.
#include "display/cv.h"
#include "display/svga/vid_svga.h"
#include "platform/vga.h"

uint8_t vid_line_buf[vid_line_buf_size];

// 96 greys, 6-bit: (63 * i) / 95, so 0, 0, 1, ... 62, 63.
void vid_palette_grey96()
{
    for (int32_t i = 0; i < 96; i++) {
        int32_t v = 63 * i / 95;
        vga_setpalette(i, v, v, v);
    }
}

// 64 reds at 0 to 63; at 128 + j green takes 16 levels 0 to 63 from j & 15 and blue 8 levels
// 0, 9, ... 63 from j >> 4, matching vid_raster_table. Entries 64 to 127 are left alone.
void vid_palette_raster()
{
    for (int32_t i = 0; i < 64; i++)
        vga_setpalette(i, i, 0, 0);
    for (int32_t j = 0; j < 128; j++)
        vga_setpalette(128 + j, 0, (j & 15) * 63 / 15, (j >> 4) * 9);
}

void vid_blit_squeezed(int32_t base, const uint32_t *frame, void (*convert)(), int32_t count)
{
    uint32_t row = 0;   // 16.16 source row
    for (int32_t y = 0; y < vid_squeeze_lines; y++, row += vid_squeeze_step) {
        cv_count = count;
        cv_src = (const uint8_t *)(frame + (row >> 16) * vid_frame_width);
        cv_dst = vid_line_buf;
        convert();
        vga_drawscanline(base + y, vid_line_buf);
    }
}
