// Palette conversion from pic8 indices to frame32 pixels.
#include "picture/pal.h"

void pal_convert(const uint8_t *src, const uint8_t *palette, uint32_t *dest, uint32_t count)
{
    for (uint32_t i = 0; i < count / 4 * 4; i++) {
        const uint8_t *c = palette + 3 * src[i];
        dest[i] = (uint32_t)c[0] << 16 | (uint32_t)c[1] << 8 | c[2];
    }
}
