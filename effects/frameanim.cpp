// Decoding a frame of an animation into a frame32.
#include "effects/frameanim.h"

#include <cstring>

static uint32_t frameanim_colour[256];

static uint32_t frameanim_le32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Each source pixel (i, j) goes to q, q + 321, q + 322 and q + 641 with q = 640 j + 2 i: its
// block's top-left and bottom-right pixels, and the pixels right of and below the latter.
// For i = 159, q + 322 is the first pixel of the next row, which the next source row
// overwrites; only after row 118 does it stay, at (0, 238).
uint32_t *frameanim_decode(uint32_t k, const uint8_t *anim, uint32_t *dst)
{
    if (k >= frameanim_le32(anim))
        return nullptr;
    const uint8_t *frame = anim + frameanim_le32(anim + 4 + 4 * k);
    for (int i = 0; i < 256; i++)
        frameanim_colour[i] = (uint32_t)frame[3 * i] << 16 | (uint32_t)frame[3 * i + 1] << 8 | frame[3 * i + 2];
    const uint8_t *src = frame + 768;
    for (int j = 0; j < 119; j++)
        for (int i = 0; i < 160; i++) {
            uint32_t v = frameanim_colour[src[160 * j + i]];
            uint32_t *q = dst + 640 * j + 2 * i;
            q[0] = v;
            q[321] = v;
            q[322] = v;
            q[641] = v;
        }
    return dst;
}
