// Packed 24-bit converter: four frame32 pixels become three 32-bit words, B, G, R each.
#include "display/cv.h"
#include "display/cv_job.h"

// The words are formed by adding and or-ing neighbouring pixels into each other's top bytes.
// Deliberately relies on the top byte of every frame32 pixel being 0, as it is for every
// frame handed to the display: a non-zero top byte would spoil the next pixel's bytes.
void cv_rgb888()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 16, d += 12) {
        uint32_t p0 = cv_load32(s), p1 = cv_load32(s + 4);
        uint32_t p2 = cv_load32(s + 8), p3 = cv_load32(s + 12);
        cv_store32(d, p0 + (p1 << 24));
        cv_store32(d + 4, (p1 >> 8) | (p2 << 16));
        cv_store32(d + 8, (p2 >> 16) | (p3 << 8));
    }
}
