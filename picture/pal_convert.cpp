// Palette conversion from pic8 indices to frame32 pixels.
#include "picture/pal.h"

uint32_t pal_table[256];

void pal_convert(const uint8_t *src, const uint8_t *palette, uint32_t *dest, uint32_t count)
{
    // 8-bit components as stored, no scaling; the top byte stays 0.
    for (int i = 0; i < 256; i++)
        pal_table[i] = (uint32_t)palette[3 * i] << 16 | (uint32_t)palette[3 * i + 1] << 8 |
                       palette[3 * i + 2];
    const uint8_t *end = src + count / 4 * 4;
    for (; src != end; src += 4, dest += 4) {
        dest[0] = pal_table[src[0]];
        dest[1] = pal_table[src[1]];
        dest[2] = pal_table[src[2]];
        dest[3] = pal_table[src[3]];
    }
}
