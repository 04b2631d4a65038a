// IFF picture decoder: finds the chunks by their tags and unpacks the ByteRun1 body.
#include <cstring>

#include "picture/iff.h"

// Search windows: the form type within offsets 0..17, the chunks within offsets 0..64,001.
constexpr uint32_t iff_form_window = 18;
constexpr uint32_t iff_chunk_window = 64002;
constexpr uint32_t iff_palette_bytes = 768;

// Offset of the first tag within the window with all four bytes inside the data, or -1.
// Deliberately a plain scan: a tag inside an earlier chunk's data is taken for the chunk.
static int64_t iff_find(const asset_ref &d, const char *tag, uint32_t window)
{
    if (d.size < 4)
        return -1;
    uint64_t last = d.size - 4;
    if (last >= window)
        last = window - 1;
    for (uint64_t i = 0; i <= last; i++)
        if (std::memcmp(d.data + i, tag, 4) == 0)
            return (int64_t)i;
    return -1;
}

static uint32_t iff_u16(const uint8_t *p)
{
    return (uint32_t)p[0] << 8 | p[1];
}

// ByteRun1 into dest until size bytes are written; runs are cut at size. Returns false when
// the data ends first (the bytes not reached keep their contents).
static bool iff_unpack(const uint8_t *src, const uint8_t *end, uint8_t *dest, uint64_t size)
{
    uint64_t out = 0;
    while (out < size) {
        if (src == end)
            return false;
        int n = (int8_t)*src++;
        if (n == -128)
            continue;
        if (n >= 0) {
            uint64_t len = (uint64_t)n + 1;
            if (len > size - out)
                len = size - out;
            bool cut = len > (uint64_t)(end - src);
            if (cut)
                len = (uint64_t)(end - src);
            std::memcpy(dest + out, src, len);
            src += len;
            out += len;
            if (cut)
                return out == size;
        } else {
            if (src == end)
                return false;
            uint64_t len = (uint64_t)(-n) + 1;
            if (len > size - out)
                len = size - out;
            std::memset(dest + out, *src++, len);
            out += len;
        }
    }
    return true;
}

int32_t iff_decode(const asset_ref &data, uint8_t *dest, uint8_t *palette)
{
    int32_t pbm = 0;
    if (iff_find(data, "ILBM", iff_form_window) < 0) {
        if (iff_find(data, "PBM ", iff_form_window) < 0) {
            iff_message = "Invalid picture.";
            return 0;
        }
        pbm = 1;
    }

    int64_t bmhd = iff_find(data, "BMHD", iff_chunk_window);
    if (bmhd < 0) {
        iff_message = "BMHD not found.";
        return 0;
    }
    // Mended: a header cut off by the end of the data is refused, the state left as it was.
    if ((uint64_t)bmhd + 17 > data.size) {
        iff_message = "Picture data ends early.";
        return 0;
    }
    const uint8_t *h = data.data + bmhd;
    iff_width = (int32_t)iff_u16(h + 8);
    iff_height = (int32_t)iff_u16(h + 10);
    iff_planes = (int8_t)h[16];
    iff_is_pbm = pbm;

    if (!dest) {
        iff_message = "Destination is NULL.";
        return -1;
    }

    // Deliberately 768 bytes whatever the chunk's length says: a short map takes the bytes
    // after it. Mended: a map that would run past the end of the data is refused.
    int64_t cmap = iff_find(data, "CMAP", iff_chunk_window);
    if (cmap < 0) {
        iff_message = "CMAP not found.";
        return 0;
    }
    if ((uint64_t)cmap + 8 + iff_palette_bytes > data.size) {
        iff_message = "Picture data ends early.";
        return 0;
    }
    std::memcpy(palette, data.data + cmap + 8, iff_palette_bytes);

    int64_t body = iff_find(data, "BODY", iff_chunk_window);
    if (body < 0) {
        iff_message = "BODY not found.";
        return 0;
    }
    const uint8_t *src = data.data + body + 8;
    const uint8_t *end = data.data + data.size;
    if (src > end)
        src = end;
    // Mended: a body that ends before the body size is a failure the caller can see.
    if (!iff_unpack(src, end, dest, iff_body_size())) {
        iff_message = "Picture data ends early.";
        return 0;
    }
    iff_message = "Picture loaded ok.";
    return -1;
}
