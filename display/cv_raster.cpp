// Raster converters: each pixel split into a red (0 to 63) and a green-blue (128 to 255) index.
#include "display/cv.h"
#include "display/cv_job.h"

// One plane of a 360-pixel planar line: the green-blue pixel goes 90 bytes on, the same
// plane position one line down.
void cv_raster_planar()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 16, d++) {
        uint32_t p = cv_load32(s);
        d[0] = (uint8_t)(p >> 18 & 63);
        d[90] = vid_raster_table[p & 0xFFFF];
    }
}

// Two 640-byte lines at once: red, green-blue on the first; green-blue, red on the second.
void cv_raster_2x2()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d += 2) {
        uint32_t p = cv_load32(s);
        uint32_t red = p >> 18 & 63;
        uint32_t green_blue = vid_raster_table[p & 0xFFFF];
        cv_store16(d, red | green_blue << 8);
        cv_store16(d + 640, green_blue | red << 8);
    }
}
