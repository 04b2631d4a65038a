// Picture stand-in until the decoder lands: every picture decodes to a diagonal grey ramp.
#include "picture/iff.h"

int32_t iff_decode(const asset_ref &, uint8_t *dest, uint8_t *palette)
{
    if (!dest)
        return -1;
    for (int i = 0; i < 768 && palette; i++)
        palette[i] = (uint8_t)(i / 3);
    for (int y = 0; y < 240; y++)
        for (int x = 0; x < 320; x++)
            dest[y * 320 + x] = (uint8_t)((x + y) * 255 / 558);
    return -1;
}
