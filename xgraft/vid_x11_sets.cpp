// The eight X11 sets: their set-up operations, their blitters and the set table of vid_install.
#include <cstring>

#include "display/vid.h"
#include "display/cv.h"
#include "xgraft/vid_x11.h"

constexpr int32_t vid_x11_row_bytes = 320 * 4; // one frame32 row

int32_t vid_x11_set_for(int32_t bytes_per_pixel, int32_t double_pixels)
{
    return (bytes_per_pixel - 1) * 2 + (double_pixels ? 2 : 1);
}

int32_t vid_x11_gray_init()
{
    vid_blitter = vid_x11_gray_blit;
    return 1;
}

int32_t vid_x11_raster_init()
{
    vid_raster_table_init();
    vid_blitter = vid_x11_raster_blit;
    return 1;
}

int32_t vid_x11_rgb565_init()
{
    vid_blitter = vid_x11_rgb565_blit;
    return 1;
}

int32_t vid_x11_rgb565_x2_init()
{
    vid_blitter = vid_x11_rgb565_x2_blit;
    return 1;
}

int32_t vid_x11_copy32_init()
{
    vid_blitter = vid_x11_copy32_blit;
    return 1;
}

int32_t vid_x11_copy32_x2_init()
{
    vid_blitter = vid_x11_copy32_x2_blit;
    return 1;
}

// Installed by no set: kept for screens of packed 24-bit image pixels.
int32_t vid_x11_rgb888_init()
{
    vid_blitter = vid_x11_rgb888_blit;
    return 1;
}

// Runs converter cv once per frame row, source rows 1,280 bytes apart, destination rows
// dst_pitch bytes apart.
static void vid_x11_rows(void (*cv)(), uint8_t *dst, const uint32_t *src, int32_t rows,
                         int32_t count, int32_t dst_pitch)
{
    for (int32_t r = 0; r < rows; r++) {
        cv_count = count;
        cv_src = (const uint8_t *)src + vid_x11_row_bytes * r;
        cv_dst = dst + dst_pitch * r;
        cv();
    }
}

void vid_x11_gray_blit(void *dst, const uint32_t *src, uint32_t count)
{
    cv_count = (int32_t)count;
    cv_src = (const uint8_t *)src;
    cv_dst = (uint8_t *)dst;
    cv_gray8();
}

// Each row becomes two 640-byte image lines of 2x2 red and green-blue blocks.
void vid_x11_raster_blit(void *dst, const uint32_t *src, uint32_t)
{
    vid_x11_rows(cv_raster_2x2, (uint8_t *)dst, src, 240, 320, 1280);
}

void vid_x11_rgb565_blit(void *dst, const uint32_t *src, uint32_t)
{
    vid_x11_rows(cv_rgb565, (uint8_t *)dst, src, 240, 320, 640);
}

// Row r goes to image line 2r; the odd lines are never written and stay black.
void vid_x11_rgb565_x2_blit(void *dst, const uint32_t *src, uint32_t)
{
    vid_x11_rows(cv_rgb565_x2, (uint8_t *)dst, src, 240, 320, 2560);
}

void vid_x11_copy32_blit(void *dst, const uint32_t *src, uint32_t count)
{
    std::memcpy(dst, src, (size_t)count * 4);
}

// Row r goes to pixels 2x and 2x + 1 of image line 2r; the odd lines stay black.
void vid_x11_copy32_x2_blit(void *dst, const uint32_t *src, uint32_t)
{
    uint32_t *d = (uint32_t *)dst;
    for (int32_t r = 0; r < 240; r++)
        for (int32_t x = 0; x < 320; x++)
            d[1280 * r + 2 * x] = d[1280 * r + 2 * x + 1] = src[320 * r + x];
}

// Rows 0 to 199 only, 80 groups of four pixels into 960-byte lines.
void vid_x11_rgb888_blit(void *dst, const uint32_t *src, uint32_t)
{
    vid_x11_rows(cv_rgb888, (uint8_t *)dst, src, 200, 80, 960);
}

// Set-up operation of each set identifier; the screen's bytes a pixel and the pixel size
// select the identifier (vid_x11_set_for).
static int32_t (*const vid_x11_sets[9])() = {
    nullptr,
    vid_x11_gray_init,      // 1: one byte, normal pixels
    vid_x11_raster_init,    // 2: one byte, double pixels
    vid_x11_rgb565_init,    // 3: two bytes, normal pixels
    vid_x11_rgb565_x2_init, // 4: two bytes, double pixels
    vid_x11_copy32_init,    // 5: three bytes, normal pixels
    vid_x11_copy32_x2_init, // 6: three bytes, double pixels
    vid_x11_copy32_init,    // 7: four bytes, normal pixels
    vid_x11_copy32_x2_init, // 8: four bytes, double pixels
};

int32_t vid_install(int32_t set_id)
{
    if (set_id < 1 || set_id > 8) {
        vid_blitter = vid_blit_none;
        return 0;
    }
    return vid_x11_sets[set_id]();
}
