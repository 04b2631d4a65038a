// Bit-plane body to one palette index per byte.
#include "picture/iff.h"

void iff_planar_to_chunky_geom(const uint8_t *src, uint8_t *dest, int32_t width, int32_t height,
                               int32_t planes)
{
    iff_width = width;
    iff_height = height;
    iff_planes = planes;
    iff_planar_to_chunky(src, dest);
}

// Plane rows are width / 8 bytes, not padded to 16-bit words. Mended: the last width % 8
// pixels of a row have no plane bits behind them and come out 0, so nothing past the body
// is read.
void iff_planar_to_chunky(const uint8_t *src, uint8_t *dest)
{
    if (iff_width <= 0 || iff_height <= 0)
        return;
    uint64_t width = (uint64_t)iff_width;
    uint64_t row_bytes = width / 8;
    uint64_t covered = row_bytes * 8;
    int32_t planes = iff_planes > 0 ? iff_planes : 0;
    int32_t used = planes < 8 ? planes : 8; // planes past 7 have no bit to set
    uint64_t stride = row_bytes * (uint64_t)planes;
    for (uint64_t y = 0; y < (uint64_t)iff_height; y++) {
        const uint8_t *row = src + y * stride;
        uint8_t *out = dest + y * width;
        for (uint64_t x = 0; x < covered; x++) {
            uint8_t bit = (uint8_t)(0x80 >> (x & 7));
            uint8_t v = 0;
            for (int32_t p = 0; p < used; p++)
                if (row[p * row_bytes + x / 8] & bit)
                    v |= (uint8_t)(1 << p);
            out[x] = v;
        }
        for (uint64_t x = covered; x < width; x++)
            out[x] = 0;
    }
}
