// Stand-in: the converters that the X11 sets use, until the display library carries them.
#include <cstring>

#include "xgraft/cv_standin.h"

// The converters take their count, source and destination from these globals, so all three must be
// set before every call.
int32_t cv_count;
const uint8_t *cv_src;
uint8_t *cv_dst;
uint8_t vid_raster_table[65536];

static uint16_t cv_565(const uint8_t *p)
{
    // Byte 2 fills the top five bits, byte 1 the middle six and byte 0 the low five: bytes (0xFF,
    // 0x80, 0x10) give 0x141F.
    return (uint16_t)((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | (p[0] >> 3));
}

void cv_gray8()
{
    const uint8_t *s = cv_src;
    uint8_t *d = cv_dst;
    for (int32_t i = 0; i < cv_count; i++, s += 4)
        d[i] = (uint8_t)((s[0] + s[1] + s[2]) >> 3);
}

void cv_raster_2x2()
{
    const uint8_t *s = cv_src;
    uint8_t *d = cv_dst;
    for (int32_t i = 0; i < cv_count; i++, s += 4, d += 2) {
        // Each pixel fills a 2x2 block on 640-byte lines: bytes 0 and 641 take byte 2 >> 2 (0 to
        // 63), and bytes 1 and 640 take the table entry for bytes 1 and 0.
        d[0] = d[641] = (uint8_t)(s[2] >> 2);
        d[1] = d[640] = vid_raster_table[s[1] << 8 | s[0]];
    }
}

void cv_rgb565()
{
    const uint8_t *s = cv_src;
    uint8_t *d = cv_dst;
    for (int32_t i = 0; i < cv_count; i++, s += 4, d += 2) {
        uint16_t v = cv_565(s);
        d[0] = (uint8_t)v;
        d[1] = (uint8_t)(v >> 8);
    }
}

void cv_rgb565_x2()
{
    const uint8_t *s = cv_src;
    uint8_t *d = cv_dst;
    for (int32_t i = 0; i < cv_count; i++, s += 4, d += 4) {
        uint16_t v = cv_565(s);
        d[0] = d[2] = (uint8_t)v;
        d[1] = d[3] = (uint8_t)(v >> 8);
    }
}

void cv_rgb888()
{
    const uint8_t *s = cv_src;
    uint8_t *d = cv_dst;
    // cv_count counts groups of four pixels. Each group's 16 source bytes become 12, with the
    // fourth byte of each pixel dropped.
    for (int32_t i = 0; i < cv_count; i++, s += 16, d += 12)
        for (int k = 0; k < 4; k++)
            std::memcpy(d + 3 * k, s + 4 * k, 3);
}
