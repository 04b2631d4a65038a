// Grey converters: one grey palette index (0 to 95) a pixel, linear or one plane of a line.
#include "display/cv.h"
#include "display/cv_job.h"

void cv_gray8()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d++)
        d[0] = cv_grey_bytes(s);
}

// Pixel x of a planar line lies in plane x & 3: a job takes every fourth pixel.
void cv_gray8_planar()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 16, d++)
        d[0] = cv_grey(cv_load32(s));
}
