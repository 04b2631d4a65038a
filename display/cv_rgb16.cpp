// 15- and 16-bit converters, single and doubled pixels; words are stored little-endian.
#include "display/cv.h"
#include "display/cv_job.h"

void cv_rgb555()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d += 2)
        cv_store16(d, cv_pack555(cv_load32(s)));
}

void cv_rgb555_x2()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d += 4) {
        uint32_t v = cv_pack555(cv_load32(s));
        cv_store32(d, v | v << 16);
    }
}

void cv_rgb565()
{
    const uint8_t *__restrict s = cv_src;
    uint8_t *__restrict d = cv_dst;
    for (int32_t n = cv_count; n > 0; n--, s += 4, d += 2)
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
