// 15- and 16-bit converters, single and doubled pixels; words are stored little-endian.
#include "display/cv.h"
#include "display/cv_job.h"

// Pixels go in pairs: one 64-bit load and one 32-bit store each. An odd count leaves one pixel for
// the 16-bit tail. For cv_count 5, two pairs run, n stops at 1 and the fifth pixel is stored
// alone. A count of 0 writes nothing.
void cv_rgb555()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    int32_t n = cv_count;
    for (; n > 1; n -= 2, s += 8, d += 4)
        cv_store32(d, cv_pack555_pair(cv_load64(s)));
    if (n == 1)
        cv_store16(d, cv_pack555(cv_load32(s)));
}

// Each pixel is written twice in one 32-bit store, so 320 pixels fill 1,280 bytes.
void cv_rgb555_x2()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d += 4) {
        uint32_t v = cv_pack555(cv_load32(s));
        cv_store32(d, v | v << 16);
    }
}

// Same pairing and odd-pixel tail as cv_rgb555, but with 565 packing.
void cv_rgb565()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    int32_t n = cv_count;
    for (; n > 1; n -= 2, s += 8, d += 4)
        cv_store32(d, cv_pack565_pair(cv_load64(s)));
    if (n == 1)
        cv_store16(d, cv_pack565(cv_load32(s)));
}

void cv_rgb565_x2()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d += 4) {
        uint32_t v = cv_pack565(cv_load32(s));
        cv_store32(d, v | v << 16);
    }
}
