// 3DS chunk primitives: numbers, chunk searches, the main chunk and names.
#include <cstring>

#include "engine3d/t3ds_source.h"

uint32_t t3ds_cursor = 0;
int32_t t3ds_malformed = 0;

static void t3ds_get(const t3ds_source *src, uint8_t *buf, uint32_t n)
{
    uint32_t got = src->io->read(src, buf, n);
    if (got < n) {
        std::memset(buf + got, 0, n - got);
        t3ds_malformed = 1;
    }
}

uint16_t t3ds_u16(const t3ds_source *src)
{
    uint8_t b[2];
    t3ds_get(src, b, 2);
    return (uint16_t)(b[0] | b[1] << 8);
}

uint32_t t3ds_u32(const t3ds_source *src)
{
    uint8_t b[4];
    t3ds_get(src, b, 4);
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

float t3ds_f32(const t3ds_source *src)
{
    uint32_t bits = t3ds_u32(src);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint64_t t3ds_left(const t3ds_source *src, uint64_t end)
{
    uint64_t at = src->io->tell(src);
    return at < end ? end - at : 0;
}

// Walks the siblings by their lengths and never leaves the range. A chunk shorter than its
// header or longer than what is left of the range breaks the nesting: the search stops
// with t3ds_malformed set instead of walking outside its parent.
uint32_t t3ds_find(const t3ds_source *src, uint16_t id, uint32_t range)
{
    uint32_t left = range;
    while (left > 0) {
        if (left < t3ds_header) {
            t3ds_malformed = 1;
            return 0;
        }
        uint16_t cid = t3ds_u16(src);
        uint32_t len = t3ds_u32(src);
        if (t3ds_malformed)
            return 0;
        if (len < t3ds_header || len > left) {
            t3ds_malformed = 1;
            return 0;
        }
        if (cid == id)
            return len;
        src->io->skip(src, len - t3ds_header);
        left -= len;
    }
    return 0;
}

uint32_t t3ds_main(const t3ds_source *src)
{
    if (t3ds_u16(src) != t3ds_id_main)
        return 0;
    uint32_t len = t3ds_u32(src);
    if (t3ds_malformed)
        return 0;
    // Mended: a main chunk shorter than its own header would make the region of its
    // children negative; it is no main chunk.
    return len < t3ds_header ? 0 : len;
}

int32_t t3ds_name(const t3ds_source *src, char *out, uint64_t limit)
{
    for (uint64_t i = 0; i < limit; i++) {
        uint8_t c;
        if (src->io->read(src, &c, 1) != 1)
            return 0;
        if (i < (uint64_t)t3ds_name_keep)
            out[i] = (char)c;
        if (c == 0)
            return 1;
    }
    return 0;
}
